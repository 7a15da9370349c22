/*
 * Follows dual-system sound from detection to the timeline. One spoken sentence is rendered into a
 * camera file and a recorder file at known positions, DualSystemSyncStore measures their offset in
 * the background, and DualSystemSyncApply places the recording under the picture as a connected
 * clip. A negative offset means that the recording began before the camera. The detecting tests
 * call wait() before they read candidates() or matched(); the apply tests write their candidates
 * by hand and need no sound files.
 */
#include "Actions/Apply/DualSystemSyncApply.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Audio/DualSyncCandidate.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Audio/DualSystemSyncStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/MediaFixtures.h"

#include <QEventLoop>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// Longer than the camera's 15 s, so the recorder starts long before the picture exists. With 60 s
// of recording, the camera covers its seconds 37.25 to 52.25.
constexpr double kRecorderLead = 37.25;

class DualSystemSync : public test::StoreTest {
protected:
    // Both recordings are made from this one file, so their true offset is known exactly and not
    // merely estimated.
    QString words()
    {
        return fixtures.make(QStringLiteral("dual_words_v1.wav"), [](const QString& out) {
            return MediaFixtures::run(
                QStringLiteral("espeak-ng"),
                {QStringLiteral("-w"), out,
                 QStringLiteral("Scene twelve, take three. The old lighthouse keeper climbed the stairs every "
                                "evening, counting each step aloud, until the storm finally reached the harbour.")});
        });
    }
    /// The camera: speech half a second in, high-passed, under its own room noise,
    /// beside a 25 fps picture (PCM sound, so no codec delay moves it).
    QString camera()
    {
        // Made first, as the camera file is mixed from it.
        const QString speech = words();
        return fixtures.make(QStringLiteral("dual_camera_v1.mov"), [&](const QString& out) {
            // The speech is padded without end, so "shortest" lets the 15 s of noise set the
            // length, and normalize=0 keeps the mixer from scaling both inputs down. The delay of
            // 500 ms has to agree with the 0.5 added in recorder().
            return MediaFixtures::ffmpeg(
                {"-i",
                 speech,
                 "-f",
                 "lavfi",
                 "-i",
                 "anoisesrc=d=15:c=pink:seed=5:a=0.02",
                 "-f",
                 "lavfi",
                 "-i",
                 "color=c=gray:s=320x180:r=25:d=15",
                 "-filter_complex",
                 "[0]aresample=48000,adelay=500:all=1,highpass=f=200,apad[s];[s][1]amix=inputs=2:duration=shortest:"
                 "normalize=0[a]",
                 "-map",
                 "2:v",
                 "-map",
                 "[a]",
                 "-c:v",
                 "libx264",
                 "-preset",
                 "ultrafast",
                 "-c:a",
                 "pcm_s16le",
                 "-ar",
                 "48000",
                 "-t",
                 "15",
                 out});
        });
    }
    /// The recorder: started 37.25 s before the camera, other EQ, other room.
    QString recorder()
    {
        const QString speech = words();
        return fixtures.make(QStringLiteral("dual_recorder_v1.wav"), [&](const QString& out) {
            // The speech begins 0.5 s into the camera file, so here it is delayed by 37.25 + 0.5
            // s, which is 37750 ms. Noise of another colour and seed leaves the speech as the only
            // thing the two files share.
            return MediaFixtures::ffmpeg(
                {"-i", speech, "-f", "lavfi", "-i", "anoisesrc=d=60:c=brown:seed=9:a=0.02", "-filter_complex",
                 QStringLiteral("[0]aresample=48000,adelay=%1:all=1,lowpass=f=5000,equalizer=f=1000:t=q:w=1:g=4,"
                                "apad[s];[s][1]amix=inputs=2:duration=shortest:normalize=0")
                     .arg(qRound((kRecorderLead + 0.5) * 1000)),
                 "-ar", "48000", "-t", "60", "-c:a", "pcm_s16le", out});
        });
    }
    QString unrelated()
    {
        // Has no speech in it, so there is nothing in common with the camera to be matched.
        return fixtures.make(QStringLiteral("dual_unrelated_v1.wav"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=20:c=white:seed=77:a=0.1", "-ar", "48000",
                                          "-c:a", "pcm_s16le", out});
        });
    }

    static MediaAsset asset(const QString& id, const QString& path, NLEMediaAssetType type)
    {
        // The name equals the id, and each asset gets 25 fps; the test that works at 30 fps sets
        // its own rate afterwards.
        MediaAsset a;
        a.id = id;
        a.name = id;
        a.filePath = path;
        a.type = type;
        a.frameRate = 25;
        return a;
    }

    static void wait(DualSystemSyncStore& store)
    {
        // Without this check a detection that is already over would leave the loop waiting for a
        // signal that may not come.
        if (!store.isAutoDetecting())
            return;
        QEventLoop loop;
        // The signal only says that something changed, so the loop ends once detection is really
        // over. With the loop as context object, the connection goes when the loop does.
        QObject::connect(&store, &DualSystemSyncStore::changed, &loop, [&] {
            if (!store.isAutoDetecting())
                loop.quit();
        });
        loop.exec();
    }

    /// Left channel of the timeline's mix with only clip `heard` sounding.
    static QList<float> mixOf(const Timeline& timeline, const QHash<QString, QString>& paths, const QString& heard,
                              qint64 from, qint64 count)
    {
        // Works on a copy, so the mutes set here do not reach the caller's timeline. Every clip is
        // muted except the one asked for, which also lifts a mute the clip had.
        Timeline only = timeline;
        for (Clip& c : only.primaryStoryline)
            c.editDetails().audio.muted = c.id != heard;
        for (Clip& c : only.connectedClips)
            c.editDetails().audio.muted = c.id != heard;
        TimelineAudioMix::Input input;
        input.timeline = &only;
        input.assetPaths = paths;
        auto mix = TimelineAudioMix::make(std::move(input));
        // An empty list stands for a mix that could not be made.
        if (!mix)
            return {};
        (*mix)->prepare(4096);
        QList<float> left;
        std::vector<float> block(4096 * size_t((*mix)->channelCount()));
        for (qint64 at = from; at < from + count; at += 4096) {
            // The last block is cut to what is left: 10000 samples are rendered as 4096, 4096 and
            // 1808.
            const int n = int(std::min<qint64>(4096, from + count - at));
            (*mix)->render(at, n, block.data());
            // The block is interleaved, so stepping by the channel count picks the first channel
            // of each frame.
            for (int i = 0; i < n; ++i)
                left.append(block[size_t(i) * size_t((*mix)->channelCount())]);
        }
        return left;
    }

    // As members of the fixture, these outlive the sync stores that the tests build over `jobs` on
    // the stack.
    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs{2};
};

TEST_F(DualSystemSync, PictureAndSoundAreToldApartByWhatImportProbedNotByTheirNames)
{
    // The extensions contradict the types on purpose: cam.caf is a picture and rec.MOV is sound,
    // so sorting by name would swap them. The image belongs to neither group.
    const QList<MediaAsset> assets = {
        asset(QStringLiteral("cam.caf"), QStringLiteral("/x/cam.caf"), NLEMediaAssetType::video),
        asset(QStringLiteral("rec.MOV"), QStringLiteral("/x/rec.MOV"), NLEMediaAssetType::audio),
        asset(QStringLiteral("still"), QStringLiteral("/x/still.png"), NLEMediaAssetType::image),
        asset(QStringLiteral("take.aifc"), QStringLiteral("/x/take.aifc"), NLEMediaAssetType::audio),
    };
    QStringList pictures, sounds;
    for (const MediaAsset& a : DualSystemSyncStore::pictureAssets(assets))
        pictures.append(a.id);
    for (const MediaAsset& a : DualSystemSyncStore::soundFiles(assets))
        sounds.append(a.id);
    EXPECT_EQ(pictures, QStringList{QStringLiteral("cam.caf")});
    EXPECT_EQ(sounds, (QStringList{QStringLiteral("rec.MOV"), QStringLiteral("take.aifc")}));
}

TEST_F(DualSystemSync, ARecorderStartedLongBeforeTheCameraIsFoundAndLinesUpToTheSampleAfterApply)
{
    const QString cam = camera(), rec = recorder(), other = unrelated();
    ASSERT_FALSE(cam.isEmpty() || rec.isEmpty() || other.isEmpty());
    // The noise stands before the recorder, so taking the first sound file would give the wrong
    // pair.
    QList<MediaAsset> assets = {asset(QStringLiteral("camera"), cam, NLEMediaAssetType::video),
                                asset(QStringLiteral("noise"), other, NLEMediaAssetType::audio),
                                asset(QStringLiteral("recorder"), rec, NLEMediaAssetType::audio)};
    DualSystemSyncStore sync(jobs);
    sync.autoDetect(assets);
    EXPECT_TRUE(sync.isAutoDetecting());
    wait(sync);
    ASSERT_EQ(sync.candidates().size(), 1);
    const DualSyncCandidate found = sync.candidates()[0];
    ASSERT_EQ(found.status, DualSyncCandidate::SyncStatus::synced) << found.failure.toStdString();
    EXPECT_EQ(found.audioAssetID, QStringLiteral("recorder"));
    // Negative because the recorder ran first. A moment in the camera file is found in the
    // recording by subtracting the offset: second 2 of the picture is second 39.25 of the sound.
    EXPECT_NEAR(found.offsetSeconds, -kRecorderLead, 0.001);

    // The camera clip from 2 s into its file, at timeline frame 50.
    Clip shot = test::clip(QStringLiteral("shot"), 50, 250);
    shot.assetId = QStringLiteral("camera");
    // At 25 fps, frames 50 to 300 are seconds 2 to 12 of the camera file.
    shot.sourceInFrame = 50;
    shot.sourceOutFrame = 300;
    Timeline t = test::timeline(QStringLiteral("T"), {shot});
    t.frameRate = 25;
    qsizetype added = 0;
    // The false leaves the camera's own sound on, which is checked below and needed for comparing
    // the two mixes.
    const Timeline after = DualSystemSyncApply::withSyncedSound(t, sync.matched(), false, &added);
    ASSERT_EQ(added, 1);
    ASSERT_EQ(after.connectedClips.size(), 1);
    const Clip sound = after.connectedClips[0];
    EXPECT_EQ(sound.assetId, QStringLiteral("recorder"));
    EXPECT_EQ(sound.parentClipId, QStringLiteral("shot"));
    // Negative layers lie below the primary storyline, where the sound belongs.
    EXPECT_LT(sound.layerIndex, 0);
    EXPECT_FALSE(after.primaryStoryline[0].details().audio.muted);

    const QHash<QString, QString> paths = {{QStringLiteral("camera"), cam}, {QStringLiteral("recorder"), rec}};
    // The clip starts at frame 50, which is 2 s. Listening begins a tenth of a second later and
    // covers 8 s, so it ends at 10.1 s, well inside a clip that runs to 12 s.
    const qint64 from = 2 * 48000 + 4800, count = 8 * 48000;
    const QList<float> heardCamera = mixOf(after, paths, QStringLiteral("shot"), from, count);
    const QList<float> heardRecorder = mixOf(after, paths, sound.id, from, count);
    const auto line = AudioSyncOffset::find(heardCamera, heardRecorder, 48000, 0.05);
    ASSERT_TRUE(line.has_value());
    // Whole frames are too coarse for this: second 39.25 is frame 981.25 at 25 fps, and dropping
    // the quarter frame would leave the copies 480 samples apart. The rest below a frame has to be
    // carried into the mix.
    EXPECT_LE(std::abs(line->offsetSeconds) * 48000, 1.0) << "the exported copies line up within one sample";
}

TEST_F(DualSystemSync, ApplyIsOneUndoStepAndMutesTheCameraOnlyWhenAsked)
{
    Clip shot = test::clip(QStringLiteral("shot"), 0, 100);
    shot.assetId = QStringLiteral("camera");
    Clip other = test::clip(QStringLiteral("other"), 100, 100);
    // No candidate names this asset, so its clip must keep its sound and get nothing connected to
    // it.
    other.assetId = QStringLiteral("b-roll");
    auto store = makeStore(test::project({test::timeline(QStringLiteral("T"), {shot, other})}));
    DualSyncCandidate c;
    c.videoAssetID = QStringLiteral("camera");
    c.audioAssetID = QStringLiteral("recorder");
    c.audioFileName = QStringLiteral("recorder");
    c.offsetSeconds = 1.5; // the recording started after the camera
    c.status = DualSyncCandidate::SyncStatus::synced;
    QStringList said, closed;
    const PanelApplyContext context{*store,
                                    {},
                                    [&](const QString& m, WorkspaceActionTone) { said.append(m); },
                                    [&](const QString& flag) { closed.append(flag); }};
    // Taken as a baseline, so only the entries added by the call are counted.
    const qsizetype steps = store->undoStack().size();
    // The true asks for the camera's sound to be muted.
    DualSystemSyncApply::apply(context, {c}, true);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Dual-System Sync (1 clip)"));
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 1);
    EXPECT_EQ(t.connectedClips[0].timelineStartFrame, 45) << "1.5 s at 30 fps later than the picture";
    // The recording started later than the picture, so it is used from its very beginning.
    EXPECT_EQ(t.connectedClips[0].sourceInFrame, 0);
    // The picture lasts 100 frames and the sound joins at 45, which leaves 55 until both end
    // together.
    EXPECT_EQ(t.connectedClips[0].durationFrames, 55);
    EXPECT_TRUE(t.primaryStoryline[0].details().audio.muted);
    EXPECT_FALSE(t.primaryStoryline[1].details().audio.muted);
    EXPECT_EQ(closed, QStringList{QStringLiteral("showDualSystemSyncPanel")});
    store->undo();
    EXPECT_TRUE(store->currentTimeline()->connectedClips.isEmpty());
}

// A recording no longer than the picture, found to start a second before it: the
// sound clip ends with the recording (the store refuses a clip that plays past its
// media), as one undo step; where nothing of the recording reaches the clip, or the
// edit cannot land, nothing changes and the message says why.
TEST_F(DualSystemSync, ApplyEndsTheSoundWithTheRecordingAndSaysWhatHappened)
{
    struct Case {
        const char* name;
        double offsetSeconds;
        qint64 steps; ///< undo steps the press records
        qint64 soundStart; ///< the connected clip's first timeline frame
        qint64 soundFrames; ///< its length; 0: none
        const char* said;
    };
    // The rate is 30 fps, so one second is 30 frames. Five seconds are 150 frames, more than the
    // 100 the recording has, so in the last case none of it is left when the clip begins.
    const Case cases[] = {
        // Read from its second 1: 70 of its 100 frames are left for the clip.
        {"a second early", -1.0, 1, 0, 70, "Dual-system sync applied to 1 clip."},
        // Starts 30 frames into the clip, which ends before the recording does.
        {"a second late", 1.0, 1, 30, 70, "Dual-system sync applied to 1 clip."},
        {"over before the clip", -5.0, 0, 0, 0,
         "Nothing was synced: each synced recording ends before the moment of its picture that the timeline shows."},
    };
    for (const Case& x : cases) {
        SCOPED_TRACE(x.name);
        Clip shot = test::clip(QStringLiteral("shot"), 0, 100);
        shot.assetId = QStringLiteral("camera");
        Project p = test::project({test::timeline(QStringLiteral("T"), {shot})});
        MediaAsset picture =
            asset(QStringLiteral("camera"), QStringLiteral("/media/camera.mov"), NLEMediaAssetType::video);
        MediaAsset sound =
            asset(QStringLiteral("recorder"), QStringLiteral("/media/recorder.wav"), NLEMediaAssetType::audio);
        // Replaces the 25 fps that asset() sets, so that media and offsets are counted at 30 fps.
        picture.frameRate = sound.frameRate = 30;
        // The recording is exactly as long as the picture, so any shift makes one of them run out
        // first.
        picture.durationFrames = sound.durationFrames = 100;
        // Listing the media in the project gives the recording a known length, which is what
        // limits the clip. The test before this one lists none.
        p.mediaAssets = {picture, sound};
        auto store = makeStore(p);
        DualSyncCandidate c;
        c.videoAssetID = QStringLiteral("camera");
        c.audioAssetID = QStringLiteral("recorder");
        c.audioFileName = QStringLiteral("recorder.wav");
        c.offsetSeconds = x.offsetSeconds;
        c.status = DualSyncCandidate::SyncStatus::synced;
        QStringList said, closed;
        const PanelApplyContext context{*store,
                                        {},
                                        [&](const QString& m, WorkspaceActionTone) { said.append(m); },
                                        [&](const QString& flag) { closed.append(flag); }};
        const qsizetype steps = store->undoStack().size();
        // The whole timeline is kept, for comparing it after a refused edit and again after undo.
        const Timeline before = *store->currentTimeline();
        DualSystemSyncApply::apply(context, {c}, false);
        EXPECT_EQ(store->undoStack().size(), steps + x.steps);
        // Compares the whole list, so exactly one message may be given for each press.
        EXPECT_EQ(said, QStringList{QString::fromUtf8(x.said)});
        const Timeline t = *store->currentTimeline();
        if (x.soundFrames == 0) {
            EXPECT_EQ(t, before) << "nothing changed";
            EXPECT_TRUE(closed.isEmpty()) << "the panel stays open with its reason";
            continue;
        }
        ASSERT_EQ(t.connectedClips.size(), 1);
        const Clip& added = t.connectedClips[0];
        EXPECT_EQ(added.timelineStartFrame, x.soundStart);
        EXPECT_EQ(added.durationFrames, x.soundFrames);
        // The out frame is the one after the last frame used, so it may equal the length: a second
        // early, the clip uses frames 30 to 100 of 100.
        EXPECT_LE(added.sourceOutFrame, sound.durationFrames) << "no frame past the recording's end";
        EXPECT_EQ(closed, QStringList{QStringLiteral("showDualSystemSyncPanel")});
        store->undo();
        EXPECT_EQ(*store->currentTimeline(), before) << "one step undoes the sync";
    }
}

TEST_F(DualSystemSync, PicturesWithoutAMatchStayPendingWithTheReason)
{
    const QString cam = camera(), other = unrelated();
    DualSystemSyncStore sync(jobs);
    // With no sound file at all the picture still gets a row, with a placeholder where the file
    // name would be.
    sync.autoDetect({asset(QStringLiteral("camera"), cam, NLEMediaAssetType::video)});
    wait(sync);
    ASSERT_EQ(sync.candidates().size(), 1);
    EXPECT_EQ(sync.candidates()[0].audioFileName, QStringLiteral("No audio file"));
    // The same store is used again, and the single row afterwards shows that a new detection
    // replaces the old rows instead of adding to them.
    sync.autoDetect({asset(QStringLiteral("camera"), cam, NLEMediaAssetType::video),
                     asset(QStringLiteral("noise"), other, NLEMediaAssetType::audio)});
    wait(sync);
    ASSERT_EQ(sync.candidates().size(), 1);
    EXPECT_EQ(sync.candidates()[0].status, DualSyncCandidate::SyncStatus::pending);
    // A failed pairing has to carry its reason, and it stays out of matched(), the list that is
    // applied.
    EXPECT_FALSE(sync.candidates()[0].failure.isEmpty());
    EXPECT_TRUE(sync.matched().isEmpty());
    // With nothing to compare, detection is over before the call returns, so no wait is needed;
    // the earlier rows are cleared.
    sync.autoDetect({});
    EXPECT_FALSE(sync.isAutoDetecting());
    EXPECT_TRUE(sync.candidates().isEmpty());
}

// The method steers what is applied: Manual Offset puts the offset set by hand on
// every pair the detection made (matched or not), Waveform Correlation the measured
// one; the methods that cannot sync cannot be chosen.
TEST_F(DualSystemSync, TheChosenMethodAndTheManualOffsetDecideWhereTheSoundLands)
{
    const QString cam = camera(), rec = recorder(), other = unrelated();
    ASSERT_FALSE(cam.isEmpty() || rec.isEmpty() || other.isEmpty());
    DualSystemSyncStore sync(jobs);
    sync.autoDetect({asset(QStringLiteral("camera"), cam, NLEMediaAssetType::video),
                     asset(QStringLiteral("recorder"), rec, NLEMediaAssetType::audio)});
    wait(sync);
    ASSERT_EQ(sync.matched().size(), 1);
    EXPECT_NEAR(sync.matched()[0].offsetSeconds, -kRecorderLead, 0.001);

    for (const DualSyncMethod unavailable : {DualSyncMethod::timecode, DualSyncMethod::clapDetection}) {
        ASSERT_TRUE(DualSystemSyncStore::unavailableReason(unavailable).has_value());
        // Choosing a method that is not available is ignored, and the selection stays where it
        // was.
        sync.setSelectedMethod(unavailable);
        EXPECT_EQ(sync.selectedMethod(), DualSyncMethod::waveformCorrelation);
    }
    EXPECT_FALSE(DualSystemSyncStore::unavailableReason(DualSyncMethod::manual).has_value());

    // The camera clip from 2 s into its file, at timeline frame 50 (25 fps).
    Clip shot = test::clip(QStringLiteral("shot"), 50, 250);
    shot.assetId = QStringLiteral("camera");
    shot.sourceInFrame = 50;
    shot.sourceOutFrame = 300;
    Timeline t = test::timeline(QStringLiteral("T"), {shot});
    t.frameRate = 25;
    // Reads matched() anew on each call, so the clip follows the method and offset set at that
    // moment. If nothing was added, value(0) gives a default clip and the checks fail instead of
    // reading past the end.
    const auto soundClip = [&] {
        const Timeline after = DualSystemSyncApply::withSyncedSound(t, sync.matched(), false);
        return after.connectedClips.value(0);
    };
    // Second 2 of the picture is second 39.25 of the recording, which is frame 981.25 and rounds
    // to 981.
    EXPECT_EQ(soundClip().sourceInFrame, qint64(std::llround((2 + kRecorderLead) * 25)));

    sync.setSelectedMethod(DualSyncMethod::manual);
    sync.setManualOffsetSeconds(-4.0);
    // Changing the method or the offset takes effect at once, without a new detection.
    ASSERT_EQ(sync.matched().size(), 1);
    EXPECT_EQ(sync.matched()[0].method, DualSyncMethod::manual);
    EXPECT_EQ(sync.matched()[0].offsetSeconds, -4.0);
    EXPECT_EQ(sync.candidates()[0].offsetSeconds, -4.0) << "the rows show what is applied";
    const Clip manual = soundClip();
    EXPECT_EQ(manual.assetId, QStringLiteral("recorder"));
    EXPECT_EQ(manual.timelineStartFrame, 50);
    // With the offset at −4, second 2 of the picture is second 6 of the recording, which is frame
    // 150.
    EXPECT_EQ(manual.sourceInFrame, (2 + 4) * 25) << "the recording read 4 s after the picture's moment";
    sync.setManualOffsetSeconds(3.0);
    const Clip later = soundClip();
    // The clip opens at second 2 of the camera file and the sound begins at second 3, so it lands
    // 25 frames after the clip's start at frame 50.
    EXPECT_EQ(later.timelineStartFrame, 50 + 25) << "the recording starts 3 s after the camera: 1 s into the clip";
    EXPECT_EQ(later.sourceInFrame, 0);

    // A picture whose correlation found nothing is paired by hand all the same.
    sync.autoDetect({asset(QStringLiteral("camera"), cam, NLEMediaAssetType::video),
                     asset(QStringLiteral("noise"), other, NLEMediaAssetType::audio)});
    wait(sync);
    ASSERT_EQ(sync.matched().size(), 1);
    EXPECT_EQ(sync.matched()[0].audioAssetID, QStringLiteral("noise"));
    // Both the manual method and its 3 s, set before this detection, carry over to the new pair.
    EXPECT_EQ(sync.matched()[0].offsetSeconds, 3.0);
    sync.setSelectedMethod(DualSyncMethod::waveformCorrelation);
    // The manual offset did not overwrite the result of the correlation: back on that method, the
    // pair counts as unmatched again.
    EXPECT_TRUE(sync.matched().isEmpty());
}

} // namespace
} // namespace oryn
