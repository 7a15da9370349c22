// "Detect Scene Cuts…" from the clip menu: a real file with known cuts, detected on
// the engine's worker, marked on the timeline as one AI-generated step.

#include "App/Editor/SceneCutHandlers.h"
#include "SessionHandlerFixture.h"

#include "App/Editor/BackgroundProgress.h"
#include "Core/Engine/Analysis/SceneCutMarkers.h"
#include "Core/Engine/Analysis/SceneDetectionResult.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"

#include <QSignalSpy>

namespace oryn {
namespace {

Clip clipOf(const char* id, qint64 start, qint64 sourceIn, qint64 sourceOut, std::optional<QString> asset,
            NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.name = QStringLiteral("Shot %1").arg(c.id);
    c.type = type;
    c.assetId = std::move(asset);
    c.timelineStartFrame = start;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceOut;
    c.durationFrames = sourceOut - sourceIn;
    return c;
}

class SceneCutHandlersTest : public test::SessionHandlerTest {
protected:
    SceneCutHandlers handlers{*session};

    /// Two seconds each of black, white and red at 30 fps: cuts at file frames 60 and 120.
    QString threeShots()
    {
        return fixtures.make(QStringLiteral("scene_cut_menu_three_shots_v1.mkv"), [](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=black:s=64x36:r=30:d=2", "-f", "lavfi",
                                                "-i", "color=white:s=64x36:r=30:d=2", "-f", "lavfi", "-i",
                                                "color=red:s=64x36:r=30:d=2", "-filter_complex",
                                                "[0:v][1:v][2:v]concat=n=3:v=1:a=0", "-c:v", "ffv1", out});
        });
    }
    QString oneShot()
    {
        return fixtures.make(QStringLiteral("scene_cut_menu_one_shot_v1.mkv"), [](const QString& out) {
            return test::MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", "color=gray:s=64x36:r=30:d=4", "-c:v", "ffv1", out});
        });
    }

    /// A 25 fps timeline holding a 1000-frame lead clip and then `clip`, with a
    /// marker at frame 1025 when asked.
    void load(const Clip& clip, bool markerAt1025 = false)
    {
        load({clipOf("lead", 0, 0, 1000, std::nullopt), clip}, markerAt1025);
    }
    void load(const QList<Clip>& clips, bool markerAt1025 = false)
    {
        Timeline t;
        t.id = QStringLiteral("t1");
        t.name = QStringLiteral("Main");
        t.frameRate = 25;
        t.durationFrames = 2000;
        t.primaryStoryline = clips;
        if (markerAt1025) {
            Marker m;
            m.id = QStringLiteral("old");
            m.frame = 1025;
            m.name = QStringLiteral("Old");
            m.color = QStringLiteral("#ffffff");
            t.markers = {m};
        }
        Project project;
        project.id = QStringLiteral("p1");
        project.timelines = {t};
        for (const auto& [id, path, frames] : {std::tuple{"cuts", threeShots(), 180}, {"flat", oneShot(), 120}}) {
            MediaAsset asset;
            asset.id = QString::fromLatin1(id);
            asset.filePath = path;
            asset.frameRate = 30;
            asset.durationFrames = frames;
            project.mediaAssets.append(asset);
        }
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    /// Runs detection on `clipID` to its end; the strip shows while it runs.
    void detect(const char* clipID)
    {
        QSignalSpy finished(&handlers, &SceneCutHandlers::detectionFinished);
        handlers.detectSceneCuts(QString::fromLatin1(clipID));
        ASSERT_TRUE(waitForCount(finished, 1));
        EXPECT_FALSE(session->progress().analysisRunning());
    }

    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
    Timeline current() { return *store().currentTimeline(); }
};

TEST_F(SceneCutHandlersTest, CutsInsideTheUsedSourceBecomeMarkersAsOneAIStep)
{
    // File frames 60 and 120 are 2 s and 4 s: source frames 50 and 100 at 25 fps.
    load(clipOf("a", 1000, 25, 125, QStringLiteral("cuts")));
    QSignalSpy finished(&handlers, &SceneCutHandlers::detectionFinished);
    handlers.detectSceneCuts(QStringLiteral("a"));
    EXPECT_TRUE(session->progress().analysisRunning());
    EXPECT_EQ(session->progress().analysisLabel(), SceneCutHandlers::detectingLabel());
    EXPECT_TRUE(store().undoStack().isEmpty()) << "the markers come later, never inside the call";
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_FALSE(session->progress().analysisRunning());

    const QList<Marker> markers = current().markers;
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[0].frame, 1025);
    EXPECT_EQ(markers[1].frame, 1075);
    for (const Marker& m : markers) {
        EXPECT_EQ(m.name, QStringLiteral("Scene Cut (100%)"));
        EXPECT_EQ(m.targetClipId, QStringLiteral("a"));
        EXPECT_EQ(m.kind, MarkerKind::standard);
    }
    EXPECT_EQ(markers[0].note, QStringLiteral("Auto-detected scene cut at source frame 50. Confidence: 100%."));
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Detect Scene Cuts: Shot a"));
    EXPECT_TRUE(store().undoStack().last()->isAIGenerated());
    EXPECT_EQ(status(), QStringLiteral("Added 2 scene cut markers for \"Shot a\"."));

    // Again: nothing new, but the step and the count are still there.
    detect("a");
    EXPECT_EQ(current().markers.size(), 2);
    EXPECT_EQ(store().undoStack().size(), 2);
    EXPECT_EQ(status(), QStringLiteral("Added 0 scene cut markers for \"Shot a\"."));
}

TEST_F(SceneCutHandlersTest, EachOutcomeSaysWhatItFound)
{
    struct Case {
        const char* name;
        Clip clip;
        bool markerAt1025;
        const char* status;
        qsizetype steps;
    };
    const Case cases[] = {
        {"a frame that holds a marker is skipped", clipOf("a", 1000, 25, 125, QStringLiteral("cuts")), true,
         "Added 1 scene cut marker for \"Shot a\".", 1},
        {"cuts outside the used part", clipOf("a", 1000, 0, 40, QStringLiteral("cuts")), false,
         "No scene cuts in the used portion of \"Shot a\".", 0},
        {"a file without cuts", clipOf("a", 0, 0, 90, QStringLiteral("flat")), false,
         "No scene cuts detected in \"Shot a\".", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({c.clip}, c.markerAt1025);
        const qsizetype before = store().undoStack().size();
        detect("a");
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        EXPECT_EQ(store().undoStack().size() - before, c.steps);
    }
}

TEST_F(SceneCutHandlersTest, ClipsThatCannotBeDetectedAreRefusedAndNothingStarts)
{
    load({clipOf("t", 0, 0, 50, std::nullopt, NLEClipType::title), clipOf("n", 50, 0, 50, std::nullopt),
          clipOf("m", 100, 0, 50, QStringLiteral("gone"))});
    const std::pair<const char*, const char*> cases[] = {
        {"t", "Scene detection only works on video clips."},
        {"none", "Scene detection only works on video clips."},
        {"n", "No source asset found for this clip."},
        {"m", "No source asset found for this clip."},
    };
    for (const auto& [id, message] : cases) {
        SCOPED_TRACE(id);
        QSignalSpy finished(&handlers, &SceneCutHandlers::detectionFinished);
        handlers.detectSceneCuts(QString::fromLatin1(id));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(session->progress().analysisRunning());
        EXPECT_EQ(status(), QString::fromUtf8(message));
    }
    EXPECT_TRUE(store().undoStack().isEmpty());
}

TEST_F(SceneCutHandlersTest, StoppingTheStripDropsTheRun)
{
    load(clipOf("a", 1000, 25, 125, QStringLiteral("cuts")));
    QSignalSpy finished(&handlers, &SceneCutHandlers::detectionFinished);
    handlers.detectSceneCuts(QStringLiteral("a"));
    session->progress().endAnalysis();
    EXPECT_EQ(finished.count(), 1);
    handlers.waitForRuns();
    QCoreApplication::processEvents();
    EXPECT_TRUE(current().markers.isEmpty());
    EXPECT_TRUE(store().undoStack().isEmpty());
}

TEST(SceneCutMarkers, OnlyCutsInTheUsedSourceAreMarkedOncePerFrame)
{
    // Cuts at 10, 40 and 400 for a clip using source frames 30 to 300 at timeline 1000.
    const Clip clip = clipOf("c", 1000, 30, 300, QStringLiteral("x"));
    SceneDetectionResult result;
    result.cutFrames = {10, 40, 299, 300, 400};
    result.cutScores = {0.9, 0.57, 0.291, 1.0}; // one score short: the last cut has no pair
    const QList<SceneCutMarkers::Cut> cuts = SceneCutMarkers::usedCuts(result, 30, clip, 30);
    ASSERT_EQ(cuts, (QList<SceneCutMarkers::Cut>{{40, 0.57}, {299, 0.291}}));
    Timeline timeline;
    int next = 0;
    const auto ids = [&] { return QStringLiteral("m%1").arg(next++); };
    EXPECT_EQ(SceneCutMarkers::addMarkers(timeline, clip, cuts, ids).addedMarkerIDs,
              (QList<QString>{QStringLiteral("m0"), QStringLiteral("m1")}));
    ASSERT_EQ(timeline.markers.size(), 2);
    EXPECT_EQ(timeline.markers[0].frame, 1010);
    EXPECT_EQ(timeline.markers[0].name, QStringLiteral("Scene Cut (56%)")); // 0.57 × 100 is 56.99…
    EXPECT_EQ(timeline.markers[1].frame, 1269);
    EXPECT_EQ(timeline.markers[1].name, QStringLiteral("Scene Cut (29%)"));
    EXPECT_TRUE(SceneCutMarkers::addMarkers(timeline, clip, cuts, ids).addedMarkerIDs.isEmpty());
    // A file at another rate: its frame 48 at 24 fps is 2 s, frame 60 of a 30 fps timeline.
    result.cutFrames = {48};
    result.cutScores = {1};
    EXPECT_EQ(SceneCutMarkers::usedCuts(result, 24, clip, 30), (QList<SceneCutMarkers::Cut>{{60, 1.0}}));
}

} // namespace
} // namespace oryn
