#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/SessionReadouts.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "MulticamFixture.h"

#include <QTest>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

using test::multicamClip;

class MulticamSyncTest : public test::MulticamTest {
protected:
    /// Six seconds of a camera: a grey picture over pink noise with bursts of a
    /// 660 Hz tone, the sound of the room.
    QString cameraMovie()
    {
        return fixtures.make(QStringLiteral("sync_room_camera_v1.mp4"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f",
                                          "lavfi",
                                          "-i",
                                          "anoisesrc=d=6:c=pink:seed=11:a=0.25",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "aevalsrc='0.4*lt(mod(t,1.3),0.15)*sin(2*PI*660*t)':s=48000:d=6",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "color=c=gray:s=320x180:r=30:d=6",
                                          "-filter_complex",
                                          "[0][1]amix=inputs=2:duration=shortest:normalize=0[a]",
                                          "-map",
                                          "2:v",
                                          "-map",
                                          "[a]",
                                          "-c:v",
                                          "libx264",
                                          "-preset",
                                          "ultrafast",
                                          "-c:a",
                                          "aac",
                                          "-ar",
                                          "48000",
                                          "-t",
                                          "6",
                                          out});
        });
    }

    /// The same room heard by a recorder that started 0.48 s before the camera.
    QString recorderWav()
    {
        return fixtures.make(QStringLiteral("sync_room_recorder_v1.wav"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=6:c=pink:seed=11:a=0.25", "-f", "lavfi",
                                          "-i", "aevalsrc='0.4*lt(mod(t,1.3),0.15)*sin(2*PI*660*t)':s=48000:d=6",
                                          "-filter_complex",
                                          "[0][1]amix=inputs=2:duration=shortest:normalize=0,adelay=480,volume=0.7[a]",
                                          "-map", "[a]", "-ar", "44100", "-c:a", "pcm_s16le", out});
        });
    }

    MediaAsset asset(const QString& id, const QString& path)
    {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        a.frameRate = 30;
        return a;
    }
};

TEST_F(MulticamSyncTest, TheRecorderLinesUpWithTheCameraByItsSound)
{
    Clip camera = multicamClip("cam", 100, 150, NLEClipType::video);
    camera.assetId = QStringLiteral("camera");
    camera.editDetails().semanticRole = QStringLiteral("interview");
    Clip recorder = multicamClip("rec", 300, 170, NLEClipType::audio, -1);
    recorder.assetId = QStringLiteral("recorder");
    recorder.sourceInFrame = 3; // a trimmed head moves the clip by the same frames
    recorder.sourceOutFrame = 173;
    recorder.parentClipId = QStringLiteral("cam"); // attached: its connection frame moves with it
    recorder.connectionFrame = 300;
    open({camera}, {recorder}, {asset("camera", cameraMovie()), asset("recorder", recorderWav())});
    store().setSelectedClipIDs({QStringLiteral("cam"), QStringLiteral("rec")});
    const Timeline before = *store().currentTimeline();

    QSignalSpy finished(&handlers, &MulticamHandlers::synchronizeFinished);
    commands.call(QStringLiteral("synchronizeClips"));
    EXPECT_TRUE(handlers.isSynchronizing());
    EXPECT_TRUE(session->progress().analysisRunning());
    EXPECT_EQ(session->progress().analysisLabel(), MulticamHandlers::syncingLabel());
    EXPECT_TRUE(store().undoStack().isEmpty()) << "nothing changes while the sound is read";
    ASSERT_TRUE(waitForCount(finished, 1));

    // The camera's sound at its first frame is 0.48 s (14.4 frames) into the
    // recording, which starts 3 frames into its file.
    const std::optional<Clip> aligned = find(QStringLiteral("rec"));
    ASSERT_TRUE(aligned);
    EXPECT_NEAR(double(aligned->timelineStartFrame), 100 - 14.4 + 3, 1.0);
    EXPECT_TRUE(aligned->disabled);
    EXPECT_EQ(aligned->connectionFrame, aligned->timelineStartFrame);
    EXPECT_TRUE(find(QStringLiteral("cam"))->disabled);
    EXPECT_EQ(find(QStringLiteral("cam"))->timelineStartFrame, 100) << "the reference stays";

    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Synchronize Clips"));
    EXPECT_EQ(status(), QStringLiteral("Clips synchronized \u2014 audio aligned by waveform correlation."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);
    ASSERT_EQ(store().selectedClipIDs().size(), 1);
    const QString syncedID = *store().selectedClipIDs().cbegin();
    EXPECT_EQ(SessionReadouts::selectedClipID(*session), syncedID);
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::info);
    EXPECT_FALSE(session->progress().analysisRunning());
    const std::optional<Clip> synced = find(syncedID);
    ASSERT_TRUE(synced);
    EXPECT_EQ(synced->type, NLEClipType::compound);
    EXPECT_EQ(synced->name, QStringLiteral("Synchronized Clip"));
    EXPECT_EQ(synced->details().semanticRole, QStringLiteral("interview"));
    EXPECT_EQ(synced->layerIndex, 0) << "the first selected clip's layer";
    EXPECT_EQ(synced->timelineStartFrame, aligned->timelineStartFrame);
    EXPECT_EQ(synced->durationFrames, aligned->timelineStartFrame + 170 - synced->timelineStartFrame);
    EXPECT_FALSE(synced->assetId);

    store().undo();
    EXPECT_EQ(*store().currentTimeline(), before);
}

TEST_F(MulticamSyncTest, ClipsWithoutComparableSoundAreCoveredButNotMoved)
{
    Clip video = multicamClip("v", 40, 60, NLEClipType::video, 2);
    open({multicamClip("title", 0, 30, NLEClipType::title)}, {video}, {});
    store().setSelectedClipIDs({QStringLiteral("v"), QStringLiteral("title")});
    QSignalSpy finished(&handlers, &MulticamHandlers::synchronizeFinished);
    commands.call(QStringLiteral("synchronizeClips"));
    EXPECT_EQ(finished.count(), 1) << "nothing to read: done at once";
    EXPECT_EQ(status(), QStringLiteral("Clips synchronized \u2014 no matching audio found, clips kept in place."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
    EXPECT_EQ(find(QStringLiteral("v"))->timelineStartFrame, 40);
    EXPECT_TRUE(find(QStringLiteral("title"))->disabled);
    const std::optional<Clip> synced = find(*store().selectedClipIDs().cbegin());
    ASSERT_TRUE(synced);
    EXPECT_EQ(synced->timelineStartFrame, 0);
    EXPECT_EQ(synced->durationFrames, 100);
    EXPECT_EQ(synced->layerIndex, 0) << "the storyline title comes first";
    EXPECT_EQ(synced->details().semanticRole, QStringLiteral("dialogue")) << "the video clip has no role";

    // Two ids of which one names a clip: that clip's range.
    open({multicamClip("only", 10, 20, NLEClipType::audio)}, {}, {});
    store().setSelectedClipIDs({QStringLiteral("only"), QStringLiteral("ghost")});
    commands.call(QStringLiteral("synchronizeClips"));
    const std::optional<Clip> single = find(*store().selectedClipIDs().cbegin());
    ASSERT_TRUE(single);
    EXPECT_EQ(single->timelineStartFrame, 10);
    EXPECT_EQ(single->durationFrames, 20);
}

TEST_F(MulticamSyncTest, StoppingTheAnalysisLeavesTheDocumentAlone)
{
    Clip camera = multicamClip("cam", 0, 150, NLEClipType::video);
    camera.assetId = QStringLiteral("camera");
    Clip recorder = multicamClip("rec", 200, 150, NLEClipType::audio, -1);
    recorder.assetId = QStringLiteral("recorder");
    open({camera}, {recorder}, {asset("camera", cameraMovie()), asset("recorder", recorderWav())});
    store().setSelectedClipIDs({QStringLiteral("cam"), QStringLiteral("rec")});
    const Timeline before = *store().currentTimeline();
    QSignalSpy finished(&handlers, &MulticamHandlers::synchronizeFinished);
    commands.call(QStringLiteral("synchronizeClips"));
    EditorWindowRules::cancelAIWork(*session);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(handlers.isSynchronizing());
    jobs.shutdown(); // the cancelled read returns; its result must find nothing to do
    QCoreApplication::processEvents();
    EXPECT_EQ(*store().currentTimeline(), before);
    EXPECT_TRUE(store().undoStack().isEmpty());
}

TEST_F(MulticamSyncTest, AutoSyncMovesTheAnglesIntoStepAsOneGroupEdit)
{
    MulticamClipGroup group;
    group.id = QStringLiteral("g");
    group.frameRate = 30;
    group.durationFrames = 180;
    for (const char* id : {"camera", "recorder", "silent"}) {
        MulticamAngle angle;
        angle.id = QString::fromLatin1(id);
        angle.assetID = QString::fromLatin1(id);
        angle.offsetFrames = 5;
        angle.syncMethod = MulticamSyncMethod::manual;
        group.angles.append(angle);
    }
    Clip multicam = multicamClip("m", 0, 180, NLEClipType::multicam);
    multicam.editDetails().multicamGroupID = group.id;
    open({multicam}, {}, {asset("camera", cameraMovie()), asset("recorder", recorderWav())});
    Timeline t = *store().currentTimeline();
    t.multicamGroups = {group};
    Project p = *store().project();
    p.timelines = {t};
    store().setProject(p);
    store().setSelectedTimelineID(QStringLiteral("t1"));
    ASSERT_EQ(store().currentTimeline()->multicamGroups.size(), 1);

    QFuture<void> done = handlers.syncAngles(QStringLiteral("g"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, kWaitMs));
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Edit Multicam Group"));
    const QList<MulticamAngle> angles = store().currentTimeline()->multicamGroups.first().angles;
    EXPECT_EQ(angles[0].offsetFrames, 5) << "the reference stays";
    // The recorder started 0.48 s (14.4 frames) before the camera.
    EXPECT_NEAR(double(angles[1].offsetFrames), 5 - 14.4, 1.0);
    EXPECT_EQ(angles[1].syncMethod, MulticamSyncMethod::waveform);
    EXPECT_EQ(angles[2].offsetFrames, 5) << "an angle without media is left alone";
    EXPECT_EQ(angles[2].syncMethod, MulticamSyncMethod::manual);
}

// The default, magnetic edit mode packs the storyline: the sound's offset must
// survive that packing, and the status must say what the timeline really holds.
class SyncInMagneticMode : public MulticamSyncTest {
protected:
    const Clip* inTimeline(const Timeline& t, const QString& id)
    {
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return &c;
        return nullptr;
    }
};

TEST_F(SyncInMagneticMode, TheRecorderStaysAtTheMeasuredOffsetFromTheCamera)
{
    struct Case {
        const char* name;
        bool recorderInStoryline;
    };
    for (const Case& c :
         {Case{"recorder after the camera in the storyline", true}, Case{"recorder on a lane of its own", false}}) {
        SCOPED_TRACE(c.name);
        Clip intro = multicamClip("intro", 0, 100, NLEClipType::video);
        Clip camera = multicamClip("cam", 100, 150, NLEClipType::video);
        camera.assetId = QStringLiteral("camera");
        Clip recorder = multicamClip("rec", 250, 170, NLEClipType::audio, c.recorderInStoryline ? 0 : -1);
        recorder.assetId = QStringLiteral("recorder");
        Clip outro = multicamClip("outro", c.recorderInStoryline ? 420 : 250, 60, NLEClipType::video);
        QList<Clip> storyline{intro, camera};
        QList<Clip> lanes;
        (c.recorderInStoryline ? storyline : lanes).append(recorder);
        storyline.append(outro);
        open(storyline, lanes, {asset("camera", cameraMovie()), asset("recorder", recorderWav())});
        store().viewState().setEditMode(TimelineEditMode::constrained);
        store().setSelectedClipIDs({QStringLiteral("cam"), QStringLiteral("rec")});
        const Timeline before = *store().currentTimeline();

        QSignalSpy finished(&handlers, &MulticamHandlers::synchronizeFinished);
        commands.call(QStringLiteral("synchronizeClips"));
        ASSERT_TRUE(waitForCount(finished, 1));

        const Timeline after = *store().currentTimeline();
        const Clip* cam = inTimeline(after, QStringLiteral("cam"));
        const Clip* rec = inTimeline(after, QStringLiteral("rec"));
        ASSERT_TRUE(cam && rec);
        EXPECT_EQ(cam->timelineStartFrame, 100) << "the camera keeps its place in the storyline";
        // The recorder's sound is 0.48 s (14.4 frames) ahead of the camera's.
        EXPECT_NEAR(double(rec->timelineStartFrame - cam->timelineStartFrame), -14.4, 1.0);
        EXPECT_EQ(status(), QStringLiteral("Clips synchronized \u2014 audio aligned by waveform correlation."));
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);

        // The covering clip sits over the group and pushes no storyline clip.
        ASSERT_EQ(store().selectedClipIDs().size(), 1);
        const Clip* synced = inTimeline(after, *store().selectedClipIDs().cbegin());
        ASSERT_TRUE(synced);
        EXPECT_EQ(synced->name, QStringLiteral("Synchronized Clip"));
        EXPECT_EQ(synced->timelineStartFrame, rec->timelineStartFrame);
        EXPECT_EQ(inTimeline(after, QStringLiteral("intro"))->timelineStartFrame, 0);

        // A later magnetic edit elsewhere keeps the pair together.
        store().setSelectedClipIDs({QStringLiteral("intro")});
        const qint64 offset = rec->timelineStartFrame - cam->timelineStartFrame;
        Timeline trimmed = after;
        trimmed.primaryStoryline[0].durationFrames = 40;
        trimmed.primaryStoryline[0].sourceOutFrame = 40;
        store().execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Trim"), after, trimmed, false));
        const Timeline shifted = *store().currentTimeline();
        EXPECT_EQ(inTimeline(shifted, QStringLiteral("cam"))->timelineStartFrame, 40);
        EXPECT_EQ(inTimeline(shifted, QStringLiteral("rec"))->timelineStartFrame
                      - inTimeline(shifted, QStringLiteral("cam"))->timelineStartFrame,
                  offset);

        store().undo();
        store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

} // namespace
} // namespace oryn
