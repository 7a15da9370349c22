/*
 * Tests the clip quality rows, the panel that lists them and the run that measures clips. The
 * fixture builds a six-clip timeline, and a hand-made perception graph supplies the scores that
 * become rows. Most runs go through a replaceable starter whose futures stay open until drain()
 * completes them, so a test can look at the panel in mid-run. Finished reports land in the store's
 * analysis results, where the tests read them back. The last test uses the panel's own starter on
 * real media files.
 */
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Organization/ClipQualityRow.h"
#include "Core/Store/Organization/ClipQualityRun.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/AnalysisKit.h"
#include "Views/Panels/Organization/ClipQuality/ORYNClipQualityPanel.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPromise>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class ClipQualityPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        QList<Clip> clips;
        for (int i = 0; i < 4; ++i) {
            Clip c = clip(QStringLiteral("c%1").arg(i), i * 100, 100);
            c.name = QStringLiteral("Clip %1").arg(i);
            // c0 and c2 share asset A0, c1 uses A1, and c3 names an asset the project does not
            // hold. So c3 still gets a row, since it has an asset ID, but it is not measured, as
            // no asset supplies a path.
            c.assetId = i == 3 ? QStringLiteral("nothing") : QStringLiteral("A%1").arg(i % 2);
            clips.append(c);
        }
        clips.append(clip(QStringLiteral("gap"), 400, 50, NLEClipType::gap));
        Clip noAsset = clip(QStringLiteral("bare"), 450, 50);
        clips.append(noAsset);
        Project p = project({timeline(QStringLiteral("T"), clips)});
        for (int i = 0; i < 2; ++i) {
            MediaAsset a;
            a.id = QStringLiteral("A%1").arg(i);
            a.filePath = QStringLiteral("/media/a%1.mov").arg(i);
            p.mediaAssets.append(a);
        }
        store = makeStore(p);
    }

    // Builds a graph whose first shot covers c0 and whose other two both cover c1; frames from 200
    // on lie under no shot. The order in g.shots matters, because the first overlapping shot
    // decides a clip's confidence.
    PerceptionGraph graph(double audio, double colour)
    {
        PerceptionGraph g;
        g.quality.audioScore = audio;
        g.quality.colorScore = colour;
        PerceptionShot ending;
        ending.startFrame = 0;
        ending.endFrame = 100; // ends where c1 starts
        ending.confidence = 1.0;
        PerceptionShot low = ending;
        low.startFrame = 100;
        low.endFrame = 200;
        low.confidence = 0.5;
        PerceptionShot later = low;
        later.confidence = 0.1; // overlaps c1 too, but comes second
        g.shots = {ending, low, later};
        return g;
    }

    /// A run whose measuring the test finishes by hand.
    ORYNClipQualityPanel::RunStarter pendingRuns()
    {
        return [this]() -> ClipQualityRun* {
            return ClipQualityRun::start(
                *store, ClipQualityRow::listedClips(*store->currentTimeline()), store->project()->mediaAssets, &owner,
                [this](const QString& clipID, const QString& path) {
                    analysed.append(clipID + u'@' + path);
                    // QPromise can only be moved, while std::function needs a copyable callable,
                    // so the promise lives behind a shared pointer that the stored closure keeps
                    // alive.
                    auto promise = std::make_shared<QPromise<std::optional<ClipQualityReport>>>();
                    promise->start();
                    std::optional<ClipQualityReport> r;
                    if (path.endsWith(QStringLiteral("a0.mov"))) {
                        r.emplace();
                        r->id = clipID;
                        r->sharpness = 0.31875;
                        r->stability = 1;
                    }
                    pending.append([promise, r] {
                        promise->addResult(r);
                        promise->finish();
                    });
                    return promise->future();
                });
        };
    }
    /// Finishes the measurings one by one until the run is over.
    void drain()
    {
        // The run is looked up as a child of owner, so the loop goes on until the run object
        // itself is gone. The limit of 1000 turns keeps a run that does not end from hanging the
        // test.
        for (int turn = 0; turn < 1000 && (owner.findChild<ClipQualityRun*>() || !pending.isEmpty()); ++turn) {
            // Finishing one measuring may append the next to pending, so the list is swapped out
            // first and the loop walks one that does not change under it.
            for (const auto& done : std::exchange(pending, {}))
                done();
            QCoreApplication::processEvents();
            // No event loop is running here, so deferred deletes are sent by hand; without this,
            // findChild() could keep finding a finished run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Declared before owner and so destroyed after it: a run still parented to owner goes away
    // while the store it was given is alive.
    std::unique_ptr<EditorStore> store;
    QObject owner;
    QStringList analysed;
    QList<std::function<void()>> pending;
    QStringList sent;
    AnalysisKit::CommandHook hook = [this](const QString& c) { sent.append(c); };
};

TEST_F(ClipQualityPanel, EmptyStatesFollowTheGraphAndTimeline)
{
    ORYNClipQualityPanel panel(*store, hook, &owner);
    EXPECT_EQ(panel.emptyMessage(), QStringLiteral("Run Analyze Project for per-clip scores."));
    renderToGallery(&panel, QStringLiteral("clip-quality-empty"));
    EXPECT_EQ(ClipQualityRow::emptyMessage(true, std::nullopt), QStringLiteral("No clips to analyze."));
    EXPECT_EQ(ClipQualityRow::emptyMessage(true, timeline(QStringLiteral("E"), {})),
              QStringLiteral("No media clips on timeline."));
}

TEST_F(ClipQualityPanel, RowsScaleTheGraphScoresByTheFirstShotUnderTheClip)
{
    const auto rows = ClipQualityRow::rows(*store->currentTimeline(), graph(0.6, 0.8), {});
    ASSERT_EQ(rows.size(), 4) << "no gap, no clip without an asset";
    EXPECT_DOUBLE_EQ(rows[0].confidence, 1.0);
    // (0.6 + 0.8) / 2 = 0.7, times the confidence 1.0 of the shot over c0. The same mean times 0.5
    // gives 0.35 for c1. c3 covers frames 300 to 400, which meet no shot, so its confidence falls
    // back to 1.0.
    EXPECT_DOUBLE_EQ(rows[0].score, 0.7);
    EXPECT_DOUBLE_EQ(rows[1].confidence, 0.5) << "the first overlapping shot, not the one ending at its start";
    EXPECT_DOUBLE_EQ(rows[1].score, 0.35);
    EXPECT_DOUBLE_EQ(rows[3].confidence, 1.0) << "under no shot";
}

TEST_F(ClipQualityPanel, AnalyzeMeasuresOneClipAfterAnotherAndMergesOnceAtTheEnd)
{
    ClipQualityReport old;
    old.id = QStringLiteral("c1");
    old.exposure = ExposureFlag::overExposed;
    // Stored before the signal is connected below, so this write is not counted in merges.
    store->analysis().setClipQualityReports({{QStringLiteral("c1"), old}});
    store->analysis().setPerceptionGraph(graph(0.6, 0.8));
    ORYNClipQualityPanel panel(*store, hook, &owner);
    panel.setRunStarter(pendingRuns());
    int merges = 0;
    QObject::connect(&store->analysis(), &AnalysisResults::clipQualityReportsChanged, [&] { ++merges; });
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("clipQualityCount"))->text(), QStringLiteral("4 clips"));
    renderToGallery(&panel, QStringLiteral("clip-quality-list"));

    panel.findChild<QPushButton*>(QStringLiteral("clipQualityAnalyze"))->click();
    EXPECT_TRUE(panel.isAnalyzingClips());
    EXPECT_FALSE(panel.runClipQualityAnalysis()) << "one run at a time";
    QCoreApplication::processEvents();
    EXPECT_EQ(analysed.size(), 1) << "one at a time";
    renderToGallery(&panel, QStringLiteral("clip-quality-analyzing"));
    drain();
    EXPECT_FALSE(panel.isAnalyzingClips());
    EXPECT_EQ(analysed,
              (QStringList{QStringLiteral("c0@/media/a0.mov"), QStringLiteral("c1@/media/a1.mov"),
                           QStringLiteral("c2@/media/a0.mov")}));
    // Three clips went to the analyzer but the signal fired once: reports are gathered during the
    // run and written to the store together.
    EXPECT_EQ(merges, 1);
    const auto& reports = store->analysis().clipQualityReports();
    EXPECT_EQ(reports.keys(), (QList<QString>{QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(reports[QStringLiteral("c1")].exposure, ExposureFlag::overExposed)
        << "unmeasurable: the old report stays";
    panel.syncNow();
    const auto badges = panel.findChildren<QWidget*>(QStringLiteral("clipQualityBadge"));
    ASSERT_EQ(badges.size(), 3);
    // 0.31875 is 31.875 percent and shows as 31%, so the figure is cut off, not rounded to the
    // nearest.
    EXPECT_EQ(badges[0]->toolTip(), QStringLiteral("Normal \u00B7 Sharpness 31% \u00B7 Stability 100%"));
    renderToGallery(&panel, QStringLiteral("clip-quality-reports"));
}

TEST_F(ClipQualityPanel, AClosedPanelsRunStillMerges)
{
    store->analysis().setPerceptionGraph(graph(0.6, 0.8));
    {
        ORYNClipQualityPanel panel(*store, hook, &owner);
        panel.setRunStarter(pendingRuns());
        ASSERT_TRUE(panel.runClipQualityAnalysis());
    }
    // The panel is already destroyed here. The run belongs to owner and the open measurings to the
    // fixture, so the run can still finish and write to the store.
    drain();
    EXPECT_TRUE(store->analysis().clipQualityReports().contains(QStringLiteral("c0")));
}

TEST_F(ClipQualityPanel, FixButtonsSendTheirCommandsAndAreOffWithoutARouter)
{
    store->analysis().setPerceptionGraph(graph(0.2, 0.3));
    {
        ORYNClipQualityPanel panel(*store, hook, &owner);
        const auto fixes = panel.findChildren<QPushButton*>(QStringLiteral("clipQualityFix"));
        ASSERT_EQ(fixes.size(), 4) << "every row is below 0.4";
        fixes[2]->click();
        panel.findChild<QPushButton*>(QStringLiteral("clipQualityRunAll"))->click();
        EXPECT_EQ(sent,
                  (QStringList{QStringLiteral("phase4 low_quality_clip_warnings"),
                               QStringLiteral("phase4 low_quality_clip_warnings"),
                               QStringLiteral("phase4 continuity_issue_detection")}));
        renderToGallery(&panel, QStringLiteral("clip-quality-low"));
    }
    ORYNClipQualityPanel panel(*store, {}, &owner);
    for (QPushButton* b : panel.findChildren<QPushButton*>(QStringLiteral("clipQualityFix"))
             + panel.findChildren<QPushButton*>(QStringLiteral("clipQualityRunAll"))) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(b->toolTip(), AnalysisKit::noCommandRouterText());
    }
}

TEST_F(ClipQualityPanel, RealFilesAreMeasuredThroughTheLocalAnalyzer)
{
    MediaFixtures fixtures(fixtureCacheDir());
    Project p = *store->project();
    p.mediaAssets[0].filePath = fixtures.indexedH264Mp4();
    p.mediaAssets[1].filePath = fixtures.longAacTone(2); // sound only: no report
    auto real = makeStore(p);
    real->analysis().setPerceptionGraph(graph(0.6, 0.8));
    // No run starter is set, so the panel uses its own. c0 and c2 both point at the video asset
    // and get a report each, because reports are keyed by clip and not by asset; c1 points at the
    // sound file and gets none.
    ORYNClipQualityPanel panel(*real, hook, &owner);
    ASSERT_TRUE(panel.runClipQualityAnalysis());
    while (panel.isAnalyzingClips())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(real->analysis().clipQualityReports().keys(),
              (QList<QString>{QStringLiteral("c0"), QStringLiteral("c2")}));
}

} // namespace
