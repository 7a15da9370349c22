/*
 * Tests the timecode generator panel by working its pickers, toggles and sliders and reading the
 * result from the sample preview, the widgets' visibility and the configuration in tcStore. Each
 * test calls open() itself, since the frame rate has to be in the project before the panel is
 * built. The helpers sync the panel before they read the preview or visibility, while direct reads
 * of a widget rely on an earlier sync. The apply callback records both the configuration and
 * whether the store was applying at that moment.
 */
#include "Views/Panels/Captions/TimecodeGenerator/ORYNTimecodeGeneratorPanel.h"
#include "Core/Store/Captions/TimecodeGeneratorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class GeneratorPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
    }
    // Replaces the store and the panel with new ones, so widget pointers taken before a call must
    // not be used after it.
    void open(double frameRate = 30)
    {
        Timeline t = timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 60)});
        t.frameRate = frameRate;
        store = makeStore(project({t}));
        // The callback goes through the panel member, which is set only once make_unique has
        // returned. It therefore must not run during construction; here it runs on a later click.
        panel = std::make_unique<ORYNTimecodeGeneratorPanel>(store.get(), [this](const TimecodeOverlayConfig& c) {
            appliedWhileApplying.append(panel->tcStore().isApplying());
            applied.append(c);
        });
        panel->resize(360, 460);
        panel->syncNow();
    }
    template <class T>
    T* child(const QString& name)
    {
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString preview()
    {
        panel->syncNow();
        return child<QLabel>(QStringLiteral("previewText"))->text();
    }
    // Asks whether the widget would be visible if the panel were. Most tests never show the panel,
    // and plain isVisible() would then be false for everything.
    bool shown(const QString& name)
    {
        panel->syncNow();
        return child<QWidget>(name)->isVisibleTo(panel.get());
    }
    // Stands in for a user's choice. QComboBox emits activated only for user interaction, not for
    // setCurrentIndex, so the signal is sent by hand. The item is looked up by the mode's raw
    // value as its text; an absent text gives -1, which clears the selection.
    void pick(const QString& name, TimecodeDisplayMode mode)
    {
        auto* combo = child<QComboBox>(name);
        const int index = combo->findText(rawValue(mode));
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    // Declared before the panel, which holds a raw pointer to it, so that the panel is destroyed
    // first.
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNTimecodeGeneratorPanel> panel;
    QList<TimecodeOverlayConfig> applied;
    QList<bool> appliedWhileApplying;
};

TEST_F(GeneratorPanelTest, OpensOnTheDefaults)
{
    open();
    // The preview shows a sample time, not the project's position: nothing here moves the
    // playhead, and the same text appears again at 29.97 with drop-frame on.
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("fontSizeSliderValue"))->text(), QStringLiteral("32pt"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("opacitySliderValue"))->text(), QStringLiteral("60%"));
    EXPECT_TRUE(child<QAbstractButton>(QStringLiteral("backgroundToggle"))->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(QStringLiteral("outlineToggle"))->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(QStringLiteral("dropFrameToggle"))->isChecked());
    EXPECT_FALSE(shown(QStringLiteral("customTextField")));
    EXPECT_FALSE(shown(QStringLiteral("secondaryPicker")));
}

TEST_F(GeneratorPanelTest, CustomTextFieldComesAndGoesWithTheMode)
{
    open();
    pick(QStringLiteral("primaryPicker"), TimecodeDisplayMode::custom);
    ASSERT_TRUE(shown(QStringLiteral("customTextField")));
    auto* field = child<QLineEdit>(QStringLiteral("customTextField"));
    EXPECT_EQ(field->text(), QStringLiteral("CONFIDENTIAL"));
    // The preview has its own sample for custom text. It differs from the field's CONFIDENTIAL and
    // does not follow what is typed.
    EXPECT_EQ(preview(), QStringLiteral("DRAFT - DO NOT DISTRIBUTE"));
    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ROUGH CUT"));
    EXPECT_EQ(preview(), QStringLiteral("DRAFT - DO NOT DISTRIBUTE"));
    pick(QStringLiteral("primaryPicker"), TimecodeDisplayMode::clipName);
    EXPECT_FALSE(shown(QStringLiteral("customTextField")));
    // The typed text outlives the field: leaving custom mode hides the field but keeps customText.
    EXPECT_EQ(panel->tcStore().config().customText, QStringLiteral("ROUGH CUT"));
}

TEST_F(GeneratorPanelTest, SecondaryIsStoredOnlyOnceChosen)
{
    open();
    auto* toggle = child<QAbstractButton>(QStringLiteral("showSecondaryToggle"));
    toggle->click();
    ASSERT_TRUE(shown(QStringLiteral("secondaryPicker")));
    // The picker already shows a mode although none is stored. Until one is picked, secondaryMode
    // stays empty and the preview keeps a single timecode.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("secondaryPicker"))->currentText(), QStringLiteral("Source Timecode"));
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12"));
    EXPECT_FALSE(panel->tcStore().config().secondaryMode.has_value());

    pick(QStringLiteral("secondaryPicker"), TimecodeDisplayMode::elapsed);
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12  |  00:01:23.12"));
    // Switching the secondary off takes it out of the preview without forgetting the choice;
    // switching it on again brings elapsed back with no new pick.
    toggle->click();
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12"));
    toggle->click();
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12  |  00:01:23.12"));
}

TEST_F(GeneratorPanelTest, PositionCellsSelectTheirCase)
{
    open();
    child<QAbstractButton>(QStringLiteral("positionCell_Center"))->click();
    EXPECT_EQ(panel->tcStore().config().position, TimecodePosition::center);
    // This cell's label is just Center, so the label cannot tell it from the middle cell. The
    // object name does.
    auto* topCenter = child<QAbstractButton>(QStringLiteral("positionCell_TopCenter"));
    EXPECT_EQ(topCenter->text(), QStringLiteral("Center"));
    topCenter->click();
    EXPECT_EQ(panel->tcStore().config().position, TimecodePosition::topCenter);
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12"));
}

TEST_F(GeneratorPanelTest, StyleControlsReadTheirEnds)
{
    open();
    auto* font = child<BoundSlider>(QStringLiteral("fontSizeSlider"));
    // The ends are taken from the slider itself, and the readout then pins them to 96pt and 16pt.
    font->setValue(font->maximum());
    panel->syncNow();
    EXPECT_EQ(child<QLabel>(QStringLiteral("fontSizeSliderValue"))->text(), QStringLiteral("96pt"));
    font->setValue(font->minimum());
    panel->syncNow();
    EXPECT_EQ(child<QLabel>(QStringLiteral("fontSizeSliderValue"))->text(), QStringLiteral("16pt"));

    auto* opacity = child<BoundSlider>(QStringLiteral("opacitySlider"));
    opacity->setValue(opacity->maximum());
    panel->syncNow();
    EXPECT_EQ(child<QLabel>(QStringLiteral("opacitySliderValue"))->text(), QStringLiteral("100%"));
    // Turning the background off hides its opacity slider but keeps the value, so 100% is back
    // when the toggle is.
    child<QAbstractButton>(QStringLiteral("backgroundToggle"))->click();
    EXPECT_FALSE(shown(QStringLiteral("opacitySlider")));
    child<QAbstractButton>(QStringLiteral("backgroundToggle"))->click();
    EXPECT_TRUE(shown(QStringLiteral("opacitySlider")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("opacitySliderValue"))->text(), QStringLiteral("100%"));
}

TEST_F(GeneratorPanelTest, DropFrameIsOfferedOnlyAtBroadcastRates)
{
    open(30);
    auto* drop = child<QAbstractButton>(QStringLiteral("dropFrameToggle"));
    EXPECT_FALSE(drop->isEnabled());
    // The rate changes under an open panel, and the toggle fetched earlier must be the one that
    // becomes enabled.
    store->updateProject([](Project& p) { p.timelines[0].frameRate = 29.97; });
    panel->syncNow();
    EXPECT_TRUE(drop->isEnabled());
    drop->click();
    EXPECT_TRUE(panel->tcStore().config().dropFrame);
    EXPECT_EQ(preview(), QStringLiteral("01:23:45:12"));
    // Going from 29.97 to 25 must do two things: disable the toggle and clear the dropFrame flag
    // that was just set, so no drop-frame setting is left at a rate that does not offer it.
    store->updateProject([](Project& p) { p.timelines[0].frameRate = 25; });
    panel->syncNow();
    panel->syncNow();
    EXPECT_FALSE(drop->isEnabled());
    EXPECT_FALSE(panel->tcStore().config().dropFrame);
}

TEST_F(GeneratorPanelTest, ApplyHandsOverACopyWhileApplying)
{
    open();
    child<QAbstractButton>(QStringLiteral("applyTimecodeButton"))->click();
    ASSERT_EQ(applied.size(), 1);
    // The flag was up while the callback ran and is down again once click() has returned, so the
    // whole apply happens within the click.
    EXPECT_EQ(appliedWhileApplying, QList<bool>{true});
    EXPECT_FALSE(panel->tcStore().isApplying());
    // Choices that were not made are left out of the JSON altogether; a null under either key
    // would still count as contained.
    const Json j = toJson(applied[0]);
    EXPECT_FALSE(j.contains("secondaryMode"));
    EXPECT_FALSE(j.contains("frameRateOverride"));
}

TEST_F(GeneratorPanelTest, RendersForReview)
{
    open(29.97);
    const QString dir = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(dir);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/timecode-generator-1x.png"), 1.0));
    child<QAbstractButton>(QStringLiteral("showSecondaryToggle"))->click();
    // A secondary mode and a custom primary together bring both optional controls into the second
    // picture.
    pick(QStringLiteral("secondaryPicker"), TimecodeDisplayMode::dateTime);
    pick(QStringLiteral("primaryPicker"), TimecodeDisplayMode::custom);
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/timecode-generator-2x.png"), 2.0));
    // A taller panel gives the controls more room than the 460 pixels set by open().
    panel->resize(360, 820);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/timecode-generator-full.png"), 1.0));
}

} // namespace
