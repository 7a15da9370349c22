// The export readiness panel over a real store and timeline: the empty state,
// a run measured on a worker with its progress and Cancel, counts and verdict
// over all fifteen checks whatever the filter, a fix that is one undo step and
// runs the checks again, and the export buttons by the error count.

#include "Views/Panels/Export/ExportReadiness/ORYNExportReadinessPanel.h"

#include "Core/Store/EditorStore.h"
#include "Export/ExportReadinessStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace oryn {
namespace {

// Builds a timeline with known problems, a portrait clip in a landscape project and a clip whose
// file is absent, and checks what ORYNExportReadinessPanel says about it. Button clicks start runs
// in the ExportReadinessStore, which measures on the JobRegistry; the tests wait for the run to
// end, settle the widgets and read them by object name. Expected counts are taken from that same
// store, so the labels are tested against it and not against fixed totals. Fixes change the
// timeline in the EditorStore, and exporting is reduced to a counter raised by the panel's
// callback.
class ExportReadinessPanelView : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults;
    JobRegistry jobs;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNExportReadinessPanel> panel;
    // Counts calls of the export callback. The fixture is built anew for each test, so both tests
    // start from zero.
    int exports = 0;

    void SetUp() override
    {
        OrynSymbols::installTheme();
        test::MediaFixtures media(test::fixtureCacheDir());
        const QString tone = media.expressionWav(QStringLiteral("readiness_panel_tone"),
                                                 QStringLiteral("0.1*sin(2*PI*1000*t)|0.1*sin(2*PI*1000*t)"), 4);
        // A portrait picture of 180x320, two seconds at 25 frames a second, which gives exactly
        // the 50 frames its clip uses.
        const QString tall = media.make(QStringLiteral("readiness_panel_tall_v1.mp4"), [](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=180x320:rate=25:duration=2",
                                                "-pix_fmt", "yuv420p", "-c:v", "libx264", out});
        });
        ASSERT_FALSE(tone.isEmpty());
        ASSERT_FALSE(tall.isEmpty());
        // Gives a clip whose source runs from its start for as long as the clip lasts, and whose
        // id doubles as its name. The asset argument has to match an id in the project's media
        // assets.
        const auto clip = [](const char* id, qint64 start, qint64 length, NLEClipType type, const char* asset) {
            Clip c;
            c.id = QString::fromLatin1(id);
            c.name = c.id;
            c.type = type;
            c.timelineStartFrame = start;
            c.durationFrames = length;
            c.sourceOutFrame = length;
            c.assetId = QString::fromLatin1(asset);
            return c;
        };
        Clip sound = clip("tone", 0, 100, NLEClipType::audio, "toneAsset");
        sound.layerIndex = -1;
        Timeline t;
        t.id = QStringLiteral("T");
        t.name = QStringLiteral("Spring Launch");
        t.frameRate = 25;
        t.durationFrames = 100;
        // The portrait clip covers frames 0 to 50 and the one without a file 50 to 100, so the
        // picture spans the same 100 frames as the sound connected below.
        t.primaryStoryline = {clip("tall", 0, 50, NLEClipType::video, "tallAsset"),
                              clip("lost", 50, 50, NLEClipType::video, "lostAsset")};
        t.connectedClips = {sound};
        Project p;
        p.id = QStringLiteral("P");
        p.name = QStringLiteral("Launch");
        p.width = 1920;
        p.height = 1080;
        p.frameRate = 25;
        p.timelines = {t};
        // The path of the last asset lies in the fresh temporary folder and nothing is written
        // there, so that file is sure to be missing.
        p.mediaAssets = {
            MediaAsset{.id = QStringLiteral("toneAsset"),
                       .filePath = tone,
                       .name = QStringLiteral("tone.wav"),
                       .type = NLEMediaAssetType::audio},
            MediaAsset{.id = QStringLiteral("tallAsset"), .filePath = tall, .name = QStringLiteral("tall.mp4")},
            MediaAsset{.id = QStringLiteral("lostAsset"),
                       .filePath = dir->filePath(QStringLiteral("lost.mov")),
                       .name = QStringLiteral("lost.mov")}};
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        store = std::make_unique<EditorStore>(p, defaults.get());
        // The readiness store is created in place and the fixture keeps no pointer to it; the
        // tests reach it through the panel.
        panel =
            std::make_unique<ORYNExportReadinessPanel>(new ExportReadinessStore(*store, &jobs), [this] { ++exports; });
        panel->show();
    }
    void TearDown() override
    {
        // Dropping the panel before waiting means that jobs still running end without a panel to
        // report to, while the stores they were started from are still there.
        panel.reset();
        jobs.waitForIdle();
    }

    void settle()
    {
        panel->syncNow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Serves runs started by a button and runs started by a fix alike: it waits until the store is
    // idle and then settles the widgets, so callers can read labels at once.
    void waitForRun()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !panel->readinessStore().isRunning(); }, 600'000));
        settle();
    }
    QPushButton* button(const char* name) const { return panel->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // False for a hidden widget and also for a name that matches nothing.
    bool shows(const char* name) const
    {
        QWidget* w = panel->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(panel.get());
    }
    QStringList visibleTexts(const QString& name) const
    {
        QStringList texts;
        for (QLabel* label : panel->findChildren<QLabel*>(name))
            if (label->isVisibleTo(panel.get()))
                texts.append(label->text());
        return texts;
    }
    // In the order findChildren yields them; the first test uses index 2 for the Video category.
    QList<QPushButton*> chips() const { return panel->findChildren<QPushButton*>(QStringLiteral("filterChip")); }
    void save(const QString& name)
    {
        const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
    }
};

TEST_F(ExportReadinessPanelView, RunsTheChecksFiltersAndFixes)
{
    EXPECT_TRUE(shows("emptyState"));
    EXPECT_FALSE(shows("summaryRow"));
    save(QStringLiteral("export-readiness-empty"));

    // The run measures on a worker: until its events arrive the panel shows progress.
    button("emptyRunChecksButton")->click();
    // Only syncs and does not settle: settling would process events, which could deliver the
    // results and end the run before its progress is looked at.
    panel->syncNow();
    ASSERT_TRUE(panel->readinessStore().isRunning());
    EXPECT_TRUE(shows("runProgress"));
    EXPECT_FALSE(button("runChecksButton")->isEnabled());
    save(QStringLiteral("export-readiness-running"));
    waitForRun();

    ExportReadinessStore& readiness = panel->readinessStore();
    ASSERT_EQ(readiness.checks().size(), 15);
    // With no category chosen there is one row for each check.
    EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("checkRow")).size(), 15);
    EXPECT_EQ(visibleTexts(QStringLiteral("summaryCount")),
              (QStringList{QString::number(readiness.passedCount()), QString::number(readiness.warningCount()),
                           QString::number(readiness.errorCount()), QString::number(readiness.notCheckedCount())}));
    // The missing file is an error: the verdict asks for fixes and only "Export Anyway" exports.
    ASSERT_GE(readiness.errorCount(), 1);
    EXPECT_EQ(visibleTexts(QStringLiteral("verdict")), QStringList{QStringLiteral("Fix errors")});
    EXPECT_FALSE(button("exportNowButton")->isEnabled());
    ASSERT_TRUE(shows("exportAnywayButton"));
    // The counter goes to 1 here, which shows that errors do not block this second way to export.
    button("exportAnywayButton")->click();
    EXPECT_EQ(exports, 1);
    const QStringList details = visibleTexts(QStringLiteral("checkDetail"));
    EXPECT_TRUE(details.contains(QStringLiteral("1 file missing: lost.mov"))) << details.join(u'|').toStdString();
    // Both ratios are reduced to lowest terms: 180x320 divided by 20 gives 9:16, and 1920x1080
    // divided by 120 gives 16:9.
    EXPECT_TRUE(details.contains(QStringLiteral("1 clip is 9:16 in a 16:9 sequence")));
    save(QStringLiteral("export-readiness-results"));

    // A chip shows its category; the counts still cover all fifteen.
    const QString passed = visibleTexts(QStringLiteral("summaryCount")).first();
    ASSERT_EQ(chips().size(), 7);
    chips()[2]->click(); // Video
    settle();
    EXPECT_EQ(visibleTexts(QStringLiteral("checkTitle")),
              (QStringList{"No black frames", "Frame rate consistent", "No aspect ratio mismatches",
                           "Render files current"}));
    // Compared with the value read before filtering: four rows are listed now, but the passed
    // count has not moved.
    EXPECT_EQ(visibleTexts(QStringLiteral("summaryCount")).first(), passed);
    save(QStringLiteral("export-readiness-video"));

    // The fix is one undo step, and the new run measures it passing; the filter stays.
    const qsizetype steps = store->undoStack().size();
    // Buttons on filtered-out rows may still be children of the panel, so the search below accepts
    // a visible one with the right text.
    QPushButton* letterbox = nullptr;
    for (QPushButton* fix : panel->findChildren<QPushButton*>(QStringLiteral("fixButton")))
        if (fix->isVisibleTo(panel.get()) && fix->text() == u"Letterbox All")
            letterbox = fix;
    ASSERT_NE(letterbox, nullptr);
    letterbox->click();
    // Checked before waiting, because the edit is made within the click itself while the new
    // measurement follows on the worker.
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    // The fix has already started this run, so nothing is clicked in between.
    waitForRun();
    EXPECT_EQ(readiness.categoryFilter(), ReadinessCheckCategory::video);
    EXPECT_TRUE(visibleTexts(QStringLiteral("checkDetail")).contains(QStringLiteral("No mismatches found")));
    EXPECT_EQ(visibleTexts(QStringLiteral("fixNotice")), QStringList{QStringLiteral("1 clip letterboxed.")});
    save(QStringLiteral("export-readiness-fixed"));
}

TEST_F(ExportReadinessPanelView, ARunCanBeCancelledAndAReadyTimelineExportsNow)
{
    // Uses the panel's regular run button; the first test started its run from the one in the
    // empty state.
    button("runChecksButton")->click();
    // Brings the panel up to date with the running state before Cancel is clicked, without
    // processing events that could finish the run first.
    panel->syncNow();
    button("cancelChecksButton")->click();
    settle();
    EXPECT_FALSE(panel->readinessStore().isRunning());
    EXPECT_TRUE(shows("emptyState"));
    // Lets the cancelled job run out and then delivers whatever it posted, so that a result
    // arriving after the cancel would be seen below.
    jobs.waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->readinessStore().checks().isEmpty());

    // Without the missing clip (and the sound that ran on over black) nothing is an error.
    Timeline t = *store->currentTimeline();
    // These edits touch a copy, and the store sees them when replaceTimeline is called. Removing
    // the last clip leaves the portrait one, which ends at frame 50.
    t.primaryStoryline.removeLast();
    // Cuts the sound from 100 frames to 50, two seconds, so that it ends together with the
    // picture.
    t.connectedClips[0].durationFrames = 50;
    t.connectedClips[0].sourceOutFrame = 50;
    store->replaceTimeline(t);
    button("runChecksButton")->click();
    waitForRun();
    // Goes through the checks before the verdict is compared, so a failure prints the detail of
    // the check that caused it. The portrait clip is still in place, so its mismatch has to count
    // as less than an error.
    for (const ReadinessCheck& c : panel->readinessStore().checks())
        EXPECT_FALSE(c.failed() && c.severity == ReadinessSeverity::error) << c.detail.toStdString();
    EXPECT_EQ(visibleTexts(QStringLiteral("verdict")), QStringList{QStringLiteral("Ready")});
    EXPECT_TRUE(button("exportNowButton")->isEnabled());
    EXPECT_FALSE(shows("exportAnywayButton"));
    button("exportNowButton")->click();
    // One call from "Export Now"; the cancelled run and the finished one exported nothing by
    // themselves.
    EXPECT_EQ(exports, 1);
    save(QStringLiteral("export-readiness-ready"));
}

} // namespace
} // namespace oryn
