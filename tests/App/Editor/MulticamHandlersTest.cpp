#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineCommand.h"
#include "Core/Store/ObjectTrackerStore.h"
#include "MulticamFixture.h"

#include <cmath>

namespace oryn {
namespace {

Clip clip(const QString& id, qint64 start, qint64 length, NLEClipType type = NLEClipType::video, qint64 layer = 0)
{
    Clip c = test::multicamClip(id, start, length, type, layer);
    c.name = QStringLiteral("Clip ") + id;
    return c;
}

class MulticamHandlersTest : public test::MulticamTest {
protected:
    void select(QStringList ids) { store().setSelectedClipIDs(QSet<QString>(ids.cbegin(), ids.cend())); }
    Timeline timeline() { return *store().currentTimeline(); }
    WorkspaceActionTone tone() { return session->workspaceStatus()->tone; }
    QString lastStep() { return store().undoStack().isEmpty() ? QString() : store().undoStack().last()->name(); }
};

TEST_F(MulticamHandlersTest, GuardsReportWhatIsMissingAndChangeNothing)
{
    struct Case {
        const char* slot;
        QStringList selection;
        const char* message;
    } cases[] = {
        {"createMulticamClip", {}, "Select 2 or more clips to create a Multicam clip."},
        {"createMulticamClip", {"v1"}, "Select 2 or more clips to create a Multicam clip."},
        {"createMulticamClip", {"v1", "ghost"}, "Select 2 or more clips to create a Multicam clip."},
        {"openAngleEditor", {}, "Select a multicam clip first."},
        {"openAngleEditor", {"ghost"}, "Select a multicam clip first."},
        {"openAngleEditor", {"v1"}, "Select a multicam clip first."},
        {"showRetimeEditor", {}, "Select a clip to open the Retime editor."},
        {"analyzeObjectTracker", {"a1"}, "Select a video clip to analyze with Object Tracker."},
        {"analyzeObjectTracker", {"ghost"}, "Select a video clip to analyze with Object Tracker."},
        {"analyzeObjectTracker", {}, "Select a video clip to analyze with Object Tracker."},
        {"synchronizeClips", {"v1"}, "Select at least 2 clips to synchronize."},
        {"synchronizeClips", {"t1", "t2"}, "Select a video clip and an audio clip to synchronize."},
        {"synchronizeClips", {"ghost", "phantom"}, "Select a video clip and an audio clip to synchronize."},
    };
    open({clip("v1", 0, 50), clip("a1", 50, 50, NLEClipType::audio), clip("t1", 100, 20, NLEClipType::title),
          clip("t2", 120, 20, NLEClipType::title)});
    const Timeline before = timeline();
    for (const Case& c : cases) {
        select(c.selection);
        const EditorWindowState window = session->windowState();
        ASSERT_TRUE(commands.call(QString::fromLatin1(c.slot)));
        EXPECT_EQ(status(), QString::fromUtf8(c.message)) << c.slot;
        EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
        EXPECT_EQ(timeline(), before) << c.slot;
        EXPECT_TRUE(store().undoStack().isEmpty()) << c.slot;
        EXPECT_EQ(session->windowState(), window) << c.slot;
    }
    // Without a timeline the guards hold as well.
    store().setProject(std::nullopt);
    for (const char* slot : {"createMulticamClip", "openAngleEditor", "analyzeObjectTracker", "synchronizeClips"}) {
        select({"v1", "a1"});
        commands.call(QString::fromLatin1(slot));
        EXPECT_EQ(tone(), WorkspaceActionTone::blocked) << slot;
    }
}

TEST_F(MulticamHandlersTest, AMulticamClipReplacesTheSelectionAsOneStep)
{
    Clip second = clip("b", 160, 80, NLEClipType::video, 2);
    second.assetId = QStringLiteral("asset-b");
    open({clip("a", 100, 30), clip("other", 300, 10)}, {second});
    select({"a", "b"});
    const Timeline before = timeline();
    commands.call(QStringLiteral("createMulticamClip"));

    EXPECT_EQ(status(), QStringLiteral("Multicam clip created with 2 angles."));
    EXPECT_EQ(tone(), WorkspaceActionTone::success);
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Create Multicam Clip"));
    const Timeline after = timeline();
    EXPECT_TRUE(after.connectedClips.isEmpty()) << "connected clips leave as well";
    ASSERT_EQ(after.primaryStoryline.size(), 2);
    const Clip& multicam = after.primaryStoryline.at(0);
    EXPECT_EQ(multicam.type, NLEClipType::multicam);
    EXPECT_EQ(multicam.name, QStringLiteral("Multicam Clip"));
    EXPECT_EQ(multicam.timelineStartFrame, 100);
    EXPECT_EQ(multicam.durationFrames, 140);
    EXPECT_EQ(multicam.sourceOutFrame, 140);
    EXPECT_EQ(multicam.layerIndex, 0);
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{multicam.id});
    ASSERT_EQ(after.multicamGroups.size(), 1);
    const MulticamClipGroup& group = after.multicamGroups.first();
    EXPECT_EQ(multicam.details().multicamGroupID, group.id);
    ASSERT_EQ(group.angles.size(), 2);
    EXPECT_EQ(multicam.details().multicamAngleID, group.angles[0].id);
    EXPECT_EQ(group.activeAngleID, group.angles[0].id);
    EXPECT_EQ(group.durationFrames, 140);
    EXPECT_TRUE(group.switchMarkers.isEmpty());
    EXPECT_EQ(group.angles[0].offsetFrames, 0);
    EXPECT_EQ(group.angles[1].offsetFrames, 60);
    EXPECT_EQ(group.angles[0].cameraLabel, QStringLiteral("A"));
    EXPECT_EQ(group.angles[1].cameraLabel, QStringLiteral("B"));
    EXPECT_EQ(group.angles[0].color, QStringLiteral("#6ba0e0"));
    EXPECT_EQ(group.angles[1].color, QStringLiteral("#e2a96b"));
    EXPECT_EQ(group.angles[0].assetID, QString()) << "a clip without asset gives an empty asset id";
    EXPECT_EQ(group.angles[1].assetID, QStringLiteral("asset-b"));

    store().undo();
    EXPECT_EQ(timeline(), before);
}

TEST_F(MulticamHandlersTest, TenAnglesRunOutOfLettersAndReuseColours)
{
    QList<Clip> clips;
    QStringList ids;
    for (int i = 0; i < 10; ++i) {
        clips.append(clip(QStringLiteral("c%1").arg(i), i * 10, 10));
        ids.append(clips.last().id);
    }
    open(clips);
    select(ids);
    commands.call(QStringLiteral("createMulticamClip"));
    const QList<MulticamAngle> angles = timeline().multicamGroups.first().angles;
    QStringList labels;
    for (const MulticamAngle& a : angles)
        labels.append(a.cameraLabel);
    EXPECT_EQ(labels, QStringList({"A", "B", "C", "D", "E", "F", "G", "H", "9", "10"}));
    EXPECT_EQ(angles[5].color, angles[0].color);
    EXPECT_EQ(status(), QStringLiteral("Multicam clip created with 10 angles."));
}

TEST_F(MulticamHandlersTest, TheEditorsOpenOnTheSelection)
{
    Clip multicam = clip("m", 0, 100, NLEClipType::multicam);
    multicam.editDetails().multicamGroupID = QStringLiteral("gone-group");
    open({multicam, clip("v", 100, 10)});

    // The angle editor opens even for a group that no longer exists.
    select({"m"});
    commands.call(QStringLiteral("openAngleEditor"));
    EXPECT_TRUE(session->windowState().showAngleEditor);
    EXPECT_EQ(session->windowState().angleEditorGroupID, QStringLiteral("gone-group"));

    // The retime editor takes any selected id, even one of no clip.
    select({"nothing-here"});
    commands.call(QStringLiteral("showRetimeEditor"));
    EXPECT_TRUE(session->windowState().showRetimeEditor);
    EXPECT_EQ(session->windowState().retimeTargetClipID, QStringLiteral("nothing-here"));
    // Of several, the first in timeline order.
    select({"v", "m"});
    commands.call(QStringLiteral("showRetimeEditor"));
    EXPECT_EQ(session->windowState().retimeTargetClipID, QStringLiteral("m"));
    EXPECT_TRUE(store().undoStack().isEmpty());
}

TEST_F(MulticamHandlersTest, TrackingWithoutMediaIsRefusedAndChangesNothing)
{
    Clip video = clip("v", 10, 300);
    video.name = QStringLiteral("Street");
    video.editDetails().objectTrackerData = ObjectTrackerData{7, {QStringLiteral("fx1")}};
    open({video, clip("a", 310, 20, NLEClipType::audio)});
    // The selected clip is tracked.
    session->store().setSelectedClipIDs({QStringLiteral("v")});
    QSignalSpy finished(&handlers, &MulticamHandlers::trackerFinished);
    commands.call(QStringLiteral("analyzeObjectTracker"));
    EXPECT_EQ(status(), QStringLiteral("Object Tracker analyzing \"Street\"\u2026"));
    EXPECT_TRUE(session->progress().isTracking(QStringLiteral("v")));
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::ai);
    EXPECT_TRUE(session->windowState().showInspector);

    // A second start while it runs is refused.
    handlers.analyzeObjectTracker(QStringLiteral("v"));
    EXPECT_EQ(status(), QStringLiteral("Object Tracker is already running on this clip."));
    handlers.analyzeObjectTracker(QStringLiteral("a"));
    EXPECT_EQ(status(), QStringLiteral("Object Tracker only works on video clips."));

    // Without pictures nothing is tracked: no invented path, no undo step, the
    // clip's earlier result kept.
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_EQ(status(), ObjectTrackerStore::noMediaMessage());
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_EQ(find(QStringLiteral("v"))->details().objectTrackerData, (ObjectTrackerData{7, {QStringLiteral("fx1")}}));
    EXPECT_FALSE(session->progress().isTracking(QStringLiteral("v")));
    EXPECT_FALSE(session->progress().trackingProgress().contains(QStringLiteral("v")));
}

TEST_F(MulticamHandlersTest, ATrackingTakenOutOfFlightIsDropped)
{
    open({clip("v", 0, 60)});
    select({"v"});
    QSignalSpy finished(&handlers, &MulticamHandlers::trackerFinished);
    commands.call(QStringLiteral("analyzeObjectTracker"));
    session->progress().stopAllTracking();
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Object Tracker analyzing \"Clip v\"\u2026"));
}

TEST_F(MulticamHandlersTest, TrackingFollowsASubjectThroughTheClipsMedia)
{
    // A white square with a red core, 64 × 63 pixels of a 320 × 180 picture, moving
    // right at 40 pixels a second from the tracker's start box.
    const QString movie = fixtures.make(QStringLiteral("tracking_box_v1.mp4"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "color=c=0x203040:s=320x180:r=30:d=3", "-f", "lavfi", "-i",
             "color=c=white:s=64x63:r=30:d=3", "-filter_complex",
             "[1]drawbox=x=16:y=16:w=32:h=31:color=red:t=fill[b];[0][b]overlay=x='112+40*t':y=54:shortest=1", "-c:v",
             "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(movie.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("box");
    asset.filePath = movie;
    asset.frameRate = 30;
    Clip video = clip("v", 500, 90);
    video.assetId = asset.id;
    video.name = QStringLiteral("Box");
    open({video}, {}, {asset});
    select({"v"});
    QSignalSpy finished(&handlers, &MulticamHandlers::trackerFinished);
    commands.call(QStringLiteral("analyzeObjectTracker"));
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_EQ(status(), QStringLiteral("Object Tracker ready (Vision \u00b7 90 keyframes) on \"Box\"."));
    EXPECT_EQ(find(QStringLiteral("v"))->details().objectTrackerData, (ObjectTrackerData{90, {}}));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// A file that gives no picture is refused like a missing one: no "0 keyframes"
// result, no step, the clip's earlier result kept.
TEST_F(MulticamHandlersTest, TrackingAFileWithoutPicturesIsRefusedAndChangesNothing)
{
    MediaAsset asset;
    asset.id = QStringLiteral("text");
    asset.filePath = fixtures.textFile(QStringLiteral("tracker-clip-action-not-a-movie.mp4"), "hello");
    Clip video = clip("v", 0, 60);
    video.assetId = asset.id;
    video.editDetails().objectTrackerData = ObjectTrackerData{7, {}};
    open({video}, {}, {asset});
    select({"v"});
    QSignalSpy finished(&handlers, &MulticamHandlers::trackerFinished);
    commands.call(QStringLiteral("analyzeObjectTracker"));
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_EQ(status(), QStringLiteral("Could not read this clip's pictures."));
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_EQ(find(QStringLiteral("v"))->details().objectTrackerData, (ObjectTrackerData{7, {}}));
}

} // namespace
} // namespace oryn
