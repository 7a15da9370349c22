/*
 * Checks the timecode panel's header, burn-in settings, countdown leader and preview against a
 * playhead parked on frame 1800. Because the frame number stays put, the header's text depends
 * only on the format and the timeline's rate, and the expected values can be worked out by hand.
 * Tests act through the child widgets or set the burn-in in tcStore, then sync before reading what
 * the panel shows. The two buttons hand their settings to callbacks that fill the lists in the
 * fixture.
 */
#include "Views/Panels/Captions/Timecode/ORYNTimecodePanel.h"
#include "Core/Store/Captions/TimecodeStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class TimecodePanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
    }
    // Leaves the panel unsynced, so a test must sync, or call a helper that does, before it relies
    // on what the widgets show.
    void open(double frameRate)
    {
        Timeline t = timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 60)});
        t.frameRate = frameRate;
        store = makeStore(project({t}));
        // The header shows the playhead's frame: one minute in at 30 fps.
        store->seek(1800);
        panel = std::make_unique<ORYNTimecodePanel>(
            store.get(), [this](const TimecodeBurnInSettings& s) { applied.append(s); },
            [this](const CountdownLeaderSettings& s) { inserted.append(s); });
        panel->resize(360, 420);
    }
    template <class T>
    T* child(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString header()
    {
        panel->syncNow();
        return child<QLabel>("headerTimecode")->text();
    }
    // Finds the format by the integer stored with each item, so the visible text does not matter.
    // The signal is sent by hand because setCurrentIndex does not emit activated. A failed ASSERT
    // leaves only this helper; the test that called it goes on.
    void chooseFormat(TimecodeFormat f)
    {
        auto* picker = child<QComboBox>("formatPicker");
        const int index = picker->findData(int(f));
        ASSERT_GE(index, 0) << rawValue(f).toStdString();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
    // Changes a copy of the current settings and stores it whole, so fields the caller does not
    // touch keep their values. The sync makes the result visible at once.
    void setBurnIn(const std::function<void(TimecodeBurnInSettings&)>& change)
    {
        TimecodeBurnInSettings s = panel->tcStore().burnIn();
        change(s);
        panel->tcStore().setBurnIn(s);
        panel->syncNow();
    }

    // Must outlive the panel, which holds a raw pointer to it; members are destroyed in reverse
    // order of declaration.
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNTimecodePanel> panel;
    QList<TimecodeBurnInSettings> applied;
    QList<CountdownLeaderSettings> inserted;
};

TEST_F(TimecodePanelTest, HeaderFollowsFormatAndTheTimelinesExactRate)
{
    open(30);
    EXPECT_EQ(header(), QStringLiteral("00:01:00:00"));
    chooseFormat(TimecodeFormat::framesOnly);
    EXPECT_EQ(header(), QStringLiteral("1800"));
    chooseFormat(TimecodeFormat::feetFrames);
    // Sixteen frames make a foot: 1800 / 16 is 112 feet with 8 frames over.
    EXPECT_EQ(header(), QStringLiteral("112+08"));
    // Drop-frame is offered only at 29.97 and 59.94.
    EXPECT_LT(child<QComboBox>("formatPicker")->findData(int(TimecodeFormat::hmsfDrop)), 0);

    chooseFormat(TimecodeFormat::hmsf);
    store->updateProject([](Project& p) { p.timelines[0].frameRate = 24; });
    // 1800 / 24 is 75 seconds, hence 1:15.
    EXPECT_EQ(header(), QStringLiteral("00:01:15:00"));
    store->updateProject([](Project& p) { p.timelines[0].frameRate = 29.97; });
    // Non-drop timecode at 29.97 counts 30 frames to the second, so frame 1800 reads one minute
    // exactly.
    EXPECT_EQ(header(), QStringLiteral("00:01:00:00"));
    chooseFormat(TimecodeFormat::hmsfDrop);
    // Drop-frame skips the numbers 00 and 01 at the start of each minute not divisible by ten.
    // Frame 1799 is 00:00:59;29, so frame 1800 is 00:01:00;02. No picture is dropped, only
    // numbers.
    EXPECT_EQ(header(), QStringLiteral("00:01:00;02"));
    store->updateProject([](Project& p) { p.timelines[0].frameRate = 25; });
    // 25 fps does not offer drop-frame, so the format falls back to plain HH:MM:SS:FF: 1800 / 25
    // is 72 seconds, or 1:12.
    EXPECT_EQ(header(), QStringLiteral("00:01:12:00"));
    EXPECT_EQ(child<QComboBox>("formatPicker")->currentText(), QStringLiteral("HH:MM:SS:FF"));
}

TEST_F(TimecodePanelTest, SwitchesEnableTheirGroupsAndButtons)
{
    open(30);
    panel->syncNow();
    auto* group = child<QWidget>("burnInGroup");
    auto* apply = child<QAbstractButton>("applyBurnInButton");
    auto* insert = child<QAbstractButton>("insertLeaderButton");
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(child<QWidget>("leaderGroup")->isEnabled());
    EXPECT_FALSE(insert->isEnabled());
    // The header works even with burn-in switched off.
    EXPECT_EQ(header(), QStringLiteral("00:01:00:00"));

    child<QAbstractButton>("burnInSwitch")->click();
    child<QAbstractButton>("leaderSwitch")->click();
    panel->syncNow();
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(child<QWidget>("leaderGroup")->isEnabled());
    apply->click();
    insert->click();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_TRUE(applied[0].enabled);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_TRUE(inserted[0].enabled);
    // The leader's length was not touched, so ten seconds is the default.
    EXPECT_EQ(inserted[0].durationSeconds, 10);
}

TEST_F(TimecodePanelTest, SteppersStopAtTheirEnds)
{
    open(30);
    auto* font = child<BoundStepper>("fontSizeStepper");
    EXPECT_EQ(font->text(), QStringLiteral("24pt"));
    // Values outside the range are clamped, not refused: 100 becomes 72 and 2 becomes 12. The
    // store is read without a sync, so the stepper writes to it directly.
    font->setValue(100);
    EXPECT_EQ(panel->tcStore().burnIn().fontSize, 72);
    font->setValue(2);
    EXPECT_EQ(panel->tcStore().burnIn().fontSize, 12);
    // One step is two points, from 12 to 14.
    font->stepBy(1);
    EXPECT_EQ(panel->tcStore().burnIn().fontSize, 14);

    auto* duration = child<BoundStepper>("durationStepper");
    EXPECT_EQ(duration->text(), QStringLiteral("10s"));
    duration->setValue(1);
    EXPECT_EQ(panel->tcStore().leader().durationSeconds, 2);
    duration->setValue(61);
    EXPECT_EQ(panel->tcStore().leader().durationSeconds, 60);
}

TEST_F(TimecodePanelTest, OffsetTakesAnyIntegerAndIgnoresOtherText)
{
    open(30);
    // Burn-in starts off with its group disabled, so it is switched on and synced before any keys
    // are sent.
    setBurnIn([](TimecodeBurnInSettings& s) { s.enabled = true; });
    auto* field = child<CommitLineEdit>("offsetField");
    const QString before = header();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-25"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel->tcStore().burnIn().startOffset, -25);
    // The offset belongs to the burn-in; the header keeps showing the playhead's own time.
    EXPECT_EQ(header(), before);

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("twelve"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel->tcStore().burnIn().startOffset, -25);
    // Text that is no integer is dropped on Return and the field goes back to the stored value,
    // written as the locale writes it, minus sign included.
    EXPECT_EQ(field->text(), QLocale().toString(-25));
}

TEST_F(TimecodePanelTest, PreviewPlacesTheTextByRow)
{
    open(30);
    // Showing the panel lays it out, so the preview has a real height and width to measure
    // against.
    panel->show();
    panel->syncNow();
    auto* preview = child<TimecodeBurnInPreview>("tcPreview");
    const auto boxFor = [&](BurnInPosition p) {
        setBurnIn([p](TimecodeBurnInSettings& s) { s.position = p; });
        return preview->textBoxRect();
    };
    for (const BurnInPosition p : {BurnInPosition::topLeft, BurnInPosition::topCenter, BurnInPosition::topRight})
        EXPECT_DOUBLE_EQ(boxFor(p).top(), 8.0);
    EXPECT_NEAR(boxFor(BurnInPosition::center).center().y(), preview->height() / 2.0, 0.5);
    for (const BurnInPosition p : {BurnInPosition::bottomLeft, BurnInPosition::bottomRight})
        EXPECT_DOUBLE_EQ(boxFor(p).bottom(), preview->height() - 8.0);
    // Always centred horizontally.
    EXPECT_NEAR(boxFor(BurnInPosition::bottomLeft).center().x(), preview->width() / 2.0, 0.5);
    // The text is half the burn-in's size.
    const double small = boxFor(BurnInPosition::center).height();
    // Doubles the default 24. The limit of 1.6 instead of 2 leaves room for parts of the box that
    // do not grow with the font.
    setBurnIn([](TimecodeBurnInSettings& s) { s.fontSize = 48; });
    EXPECT_GT(preview->textBoxRect().height(), small * 1.6);
}

TEST_F(TimecodePanelTest, RendersForReview)
{
    open(29.97);
    const QString dir = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(dir);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/timecode-panel-1x.png"), 1.0));
    // The drop-frame format fits the 29.97 timeline opened above; at other rates such as 30 it is
    // not offered.
    setBurnIn([](TimecodeBurnInSettings& s) {
        s.enabled = true;
        s.format = TimecodeFormat::hmsfDrop;
        s.fontColor = QStringLiteral("yellow");
        s.position = BurnInPosition::topCenter;
    });
    CountdownLeaderSettings leader;
    leader.enabled = true;
    panel->tcStore().setLeader(leader);
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/timecode-panel-2x.png"), 2.0));
    panel->resize(360, 900);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/timecode-panel-full.png"), 1.0));
}

} // namespace
