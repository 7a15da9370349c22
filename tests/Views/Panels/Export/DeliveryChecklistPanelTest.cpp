// The delivery checklist panel over a real store and a real timeline: a fresh
// panel shows the eight targets and the empty state; "Run Checks" measures the
// timeline on a worker and lists the results by section with their counts; a
// quick fix opens its tool and leaves the verdict to the next check.

#include "Views/Panels/Export/DeliveryChecklist/ORYNDeliveryChecklistPanel.h"

#include "Core/Store/EditorStore.h"
#include "Export/DeliveryChecklistStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <semaphore>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace oryn {
namespace {

// Sets up a project whose single timeline holds one generated tone, then works
// ORYNDeliveryChecklistPanel by its buttons and compares its labels with the
// DeliveryChecklistStore behind it. A check starts on a click, measures on the JobRegistry and
// reports through the event loop, so run waits for it and settles the widgets before labels are
// read. Widgets are found by object name, and hidden ones are left out when texts are collected.
// Tools are not really opened: the opener callback records the requested flag. The second test
// swaps in a panel on a registry of its own, to hold a check in progress.
class DeliveryChecklistPanel : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the defaults whose file lies in it.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    // The editor store gets a plain pointer to this, so it has to outlive the store; members are
    // destroyed in reverse order, which sees to that.
    std::unique_ptr<UserDefaults> defaults;
    JobRegistry jobs;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNDeliveryChecklistPanel> panel;
    QStringList opened;

    void SetUp() override
    {
        OrynSymbols::installTheme();
        test::MediaFixtures media(test::fixtureCacheDir());
        // An amplitude of 0.1 is 20·log10(0.1) = -20 dBFS at peak. The bar separates the left and
        // right channels, and 4 seconds at 25 frames a second fill the 100 frames of the clip.
        const QString tone = media.expressionWav(QStringLiteral("delivery_panel_tone"),
                                                 QStringLiteral("0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t)"), 4);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // panel that was not built.
        ASSERT_FALSE(tone.isEmpty());
        Clip sound;
        sound.id = QStringLiteral("tone");
        sound.name = QStringLiteral("tone");
        sound.type = NLEClipType::audio;
        sound.durationFrames = 100;
        sound.sourceOutFrame = 100;
        // Has to equal the id of the media asset added to the project below, which is how the clip
        // finds its file.
        sound.assetId = QStringLiteral("toneAsset");
        sound.editDetails().audio.role = QStringLiteral("dialogue");
        Timeline t;
        t.id = QStringLiteral("T");
        t.name = QStringLiteral("Spring Launch");
        t.frameRate = 25;
        t.durationFrames = 100;
        t.primaryStoryline = {sound};
        Project p;
        p.id = QStringLiteral("P");
        p.name = QStringLiteral("Launch");
        p.width = 1920;
        p.height = 1080;
        p.colorSpace = QStringLiteral("Rec.709");
        p.timelines = {t};
        p.mediaAssets = {MediaAsset{.id = QStringLiteral("toneAsset"),
                                    .filePath = tone,
                                    .name = QStringLiteral("tone"),
                                    .type = NLEMediaAssetType::audio}};
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        store = std::make_unique<EditorStore>(p, defaults.get());
        panel = std::make_unique<ORYNDeliveryChecklistPanel>(*store, &jobs);
        // The first callback stands in for opening a tool; the second says whether a tool can be
        // opened at all. It refuses one flag, which leaves the "Transcode" fix disabled in the
        // broadcast results.
        panel->setToolOpener([this](const QString& flag) { opened.append(flag); },
                             [](const QString& flag) { return flag != u"showAdvancedExportPanel"; });
        panel->show();
    }
    void TearDown() override
    {
        // The panel goes first, while the registry and the editor store it refers to still exist;
        // then remaining jobs run out before the other members are destroyed.
        panel.reset();
        jobs.waitForIdle();
    }

    void settle()
    {
        // Brings the widgets in line with the store at once instead of waiting for the scheduled
        // update, then delivers events and layout requests so that positions and sizes are final.
        panel->syncNow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void run()
    {
        panel->findChild<QPushButton*>(QStringLiteral("runChecksButton"))->click();
        // Relies on the click marking the store as checking before it returns; otherwise the
        // condition would hold at once and the results would be read too early.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !panel->checkStore().isChecking(); }, 600'000));
        settle();
    }
    // Returns texts in the order findChildren yields the labels. A null name matches labels of any
    // name, which the cancel test uses to look for a sentence anywhere in the panel.
    QStringList visibleTexts(const QString& name) const
    {
        QStringList texts;
        for (QLabel* label : panel->findChildren<QLabel*>(name))
            if (label->isVisibleTo(panel.get()))
                texts.append(label->text());
        return texts;
    }
    // The tests pick targets by position in this list: 0 is YouTube, 3 is broadcast and 4 is
    // Digital Cinema.
    QList<QPushButton*> chips() const { return panel->findChildren<QPushButton*>(QStringLiteral("platformChip")); }
    void save(const QString& name)
    {
        const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
    }
};

TEST_F(DeliveryChecklistPanel, RunsTheCheckAndListsMeasuredResultsBySection)
{
    ASSERT_EQ(chips().size(), 8);
    EXPECT_EQ(chips().front()->text(), QStringLiteral("YouTube"));
    EXPECT_EQ(chips().back()->text(), QStringLiteral("Client Delivery"));
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("resultsSummary"))->isVisibleTo(panel.get()));
    save(QStringLiteral("delivery-checklist-empty"));

    // The strip is wider than the panel; a wheel turn brings the last targets in.
    auto* picker = panel->findChild<QScrollArea*>(QStringLiteral("platformPicker"));
    // Without an overflow the scroll bar could not move, and the wheel test below would prove
    // nothing.
    ASSERT_GT(picker->horizontalScrollBar()->maximum(), 0);
    // One wheel notch is 120 units, so -240 is two notches. The turn is vertical while the strip
    // scrolls sideways, so the picker has to translate it.
    QWheelEvent wheel(QPointF(10, 10), picker->viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(picker->viewport(), &wheel);
    EXPECT_GT(picker->horizontalScrollBar()->value(), 0);
    // Back to the start, so that the later pictures show the first targets again.
    picker->horizontalScrollBar()->setValue(0);

    run();
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisibleTo(panel.get()));
    EXPECT_EQ(visibleTexts(QStringLiteral("sectionHeader")),
              (QStringList{"Video", "Audio", "Color", "Metadata", "File Naming"}));
    const DeliveryChecklistStore& checks = panel->checkStore();
    // The first three numbers follow the store's counts, and the fourth is 8 for this target; the
    // last target tried below gives 5.
    EXPECT_EQ(visibleTexts(QStringLiteral("summaryNumber")),
              (QStringList{QString::number(checks.passCount()), QString::number(checks.failCount()),
                           QString::number(checks.warningCount()), QStringLiteral("8")}));
    // The loudness shown is the mix's, measured: a -20 dBFS tone reads about -20 LUFS.
    const QStringList got = visibleTexts(QStringLiteral("currentValue"));
    EXPECT_TRUE(got.contains(QStringLiteral("· Got: Spring Launch.mp4")));
    EXPECT_TRUE(got.contains(QStringLiteral("· Got: 48 kHz")));
    // Each channel has a mean square of 0.1²/2 = 0.005, together 0.01, or -20 dB. The loudness
    // formula's -0.691 offset is about cancelled by its filter's gain at 1 kHz, which leaves -20
    // LUFS. A tenth either way is accepted for rounding.
    EXPECT_TRUE(std::any_of(got.cbegin(), got.cend(), [](const QString& t) {
        return t == u"· Got: -20.0 LUFS" || t == u"· Got: -20.1 LUFS" || t == u"· Got: -19.9 LUFS";
    })) << got.join(u'|').toStdString();
    save(QStringLiteral("delivery-checklist-online"));

    // A fix that opens a tool leaves the verdict to a new check.
    const auto fixButton = [this](const char* title) -> QPushButton* {
        // Takes the first button with this text, hidden or not, and gives nullptr when there is
        // none.
        for (QPushButton* b : panel->findChildren<QPushButton*>(QStringLiteral("fixButton")))
            if (b->text() == QString::fromLatin1(title))
                return b;
        return nullptr;
    };
    ASSERT_NE(fixButton("Reframe"), nullptr);
    // Copied before the click, because checks refers to the live store and its count could change
    // with it.
    const qint64 failed = checks.failCount();
    fixButton("Reframe")->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("showVideoScalerPanel")});
    EXPECT_EQ(checks.failCount(), failed);
    // Normalize acts itself: one undo step, then a new check measures the target.
    ASSERT_NE(fixButton("Normalize"), nullptr);
    const qsizetype steps = store->undoStack().size();
    fixButton("Normalize")->click();
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Normalize Loudness"));
    // No click on "Run Checks" here: the fix has already started the new check, and this waits for
    // it to end.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !panel->checkStore().isChecking(); }, 600'000));
    settle();
    // The tone read about -20 LUFS before, so the fix has raised the mix by roughly 4 dB.
    EXPECT_TRUE(visibleTexts(QStringLiteral("currentValue")).contains(QStringLiteral("· Got: -16.0 LUFS")))
        << visibleTexts(QStringLiteral("currentValue")).join(u'|').toStdString();
    // Still the one entry from "Reframe": "Normalize" did not go through the tool opener.
    EXPECT_EQ(opened.size(), 1);

    // Another target keeps the shown results until "Run Checks".
    chips()[3]->click();
    settle();
    EXPECT_EQ(checks.platform(), DeliveryPlatform::broadcast);
    EXPECT_EQ(visibleTexts(QStringLiteral("sectionHeader")).size(), 5);
    // The count of five cannot tell old results from new, since broadcast has five sections too.
    // The absent "Delivery" header shows that these are still the earlier ones.
    EXPECT_FALSE(visibleTexts(QStringLiteral("sectionHeader")).contains(QStringLiteral("Delivery")));
    run();
    EXPECT_EQ(visibleTexts(QStringLiteral("sectionHeader")),
              (QStringList{"Video", "Audio", "Color", "Metadata", "Delivery"}));
    // A tool that has not landed is offered but cannot be opened.
    for (QPushButton* fix : panel->findChildren<QPushButton*>(QStringLiteral("fixButton")))
        EXPECT_EQ(fix->isEnabled(), fix->text() != u"Transcode") << fix->text().toStdString();
    save(QStringLiteral("delivery-checklist-broadcast"));

    chips()[6]->click();
    run();
    EXPECT_EQ(visibleTexts(QStringLiteral("sectionHeader")), (QStringList{"Video", "Audio", "Color", "File Naming"}));
    EXPECT_EQ(visibleTexts(QStringLiteral("summaryNumber")).last(), QStringLiteral("5"));
    save(QStringLiteral("delivery-checklist-general"));
}

TEST_F(DeliveryChecklistPanel, ACheckInProgressShowsItsTargetAndCanBeCancelled)
{
    // The pass gets one worker, kept busy until after the cancel, so however fast
    // the machine it cannot report before the cancel does.
    JobRegistry held(1);
    // Starts at zero, so the job below blocks in acquire and occupies the registry's one worker
    // until release is called.
    std::binary_semaphore release(0);
    held.start([&release](JobContext&) {
        release.acquire();
        return 0;
    });
    // Whatever happens below, the panel goes before the worker and the worker is let go.
    struct LetGo {
        // References, so that the destructor acts on the test's own semaphore and on the fixture's
        // panel.
        std::binary_semaphore& release;
        std::unique_ptr<ORYNDeliveryChecklistPanel>& panel;
        // Guards against a second release, which could push a binary semaphore past its maximum of
        // one.
        bool released = false;
        // As the last local declared, this object is destroyed first, also when an ASSERT leaves
        // the test early. The panel is dropped while its registry still exists, and the worker is
        // freed before the registry is destroyed.
        ~LetGo()
        {
            panel.reset();
            if (!released)
                release.release();
        }
    } letGo{release, panel};
    // Takes the place of the panel made in SetUp, which used the fixture's registry. No tool
    // opener is set on this one.
    panel = std::make_unique<ORYNDeliveryChecklistPanel>(*store, &held);
    panel->show();
    chips()[4]->click();
    panel->findChild<QPushButton*>(QStringLiteral("runChecksButton"))->click();
    panel->syncNow();
    ASSERT_TRUE(panel->checkStore().isChecking());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("checkingView"))->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->findChild<QPushButton*>(QStringLiteral("runChecksButton"))->isEnabled());
    EXPECT_TRUE(visibleTexts({}).contains(QStringLiteral("Checking against Digital Cinema requirements…")));
    save(QStringLiteral("delivery-checklist-checking"));

    panel->findChild<QPushButton*>(QStringLiteral("cancelChecksButton"))->click();
    settle();
    EXPECT_FALSE(panel->checkStore().isChecking());
    EXPECT_TRUE(panel->checkStore().requirements().isEmpty());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("emptyState"))->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->findChild<QPushButton*>(QStringLiteral("runChecksButton"))->isEnabled());
    // A cancelled pass never reports late.
    release.release();
    // Tells the destructor that the worker has already been let go.
    letGo.released = true;
    // Once the worker is idle, anything it posted is waiting in the event queue; processEvents
    // delivers it, so a late report would show in the check that follows.
    held.waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->checkStore().requirements().isEmpty());
}

} // namespace
} // namespace oryn
