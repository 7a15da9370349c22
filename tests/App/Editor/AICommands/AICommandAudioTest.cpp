// The typed sound and grade commands on a session without a window: loudness
// measured from real files and checked by ffmpeg's own meter, the silence scan,
// the beat-sync strip, the audio enhancement and the grade clipboard.

#include "AI/Provider/AILearningConsentState.h"
#include "AICommandSessionTest.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AILoudnessPass.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/RecordedCommand.h"

#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// The integrated loudness ffmpeg's ebur128 filter reads from `path`, NaN when it cannot.
double ffmpegIntegratedLUFS(const QString& path)
{
    // Runs ffmpeg as a separate process, so the expected level does not come from the code under
    // test. Each way of failing ends in NaN, and EXPECT_NEAR fails on NaN, so a missing ffmpeg
    // cannot pass as a match.
    QProcess process;
    // ffmpeg writes its log, the ebur128 summary included, to standard error. Without the merge,
    // readAll() would return standard output alone and the summary would be lost.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The null muxer decodes the whole file without writing one, and -nostdin keeps ffmpeg from
    // waiting on the terminal.
    process.start(u"ffmpeg"_s,
                  {u"-nostdin"_s, u"-hide_banner"_s, u"-nostats"_s, u"-i"_s, path, u"-af"_s, u"ebur128"_s, u"-f"_s,
                   u"null"_s, u"-"_s});
    // -1 waits without a time limit. waitForFinished() also returns false when ffmpeg could not be
    // started.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nan("");
    const QString text = QString::fromUtf8(process.readAll());
    // The filter also logs running "I:" values while it measures, so the search starts at the last
    // summary heading. If there is no heading, the index is -1 and max() turns it into a search of
    // the whole text.
    const qsizetype summary = text.lastIndexOf(u"Integrated loudness:"_s);
    const auto match = QRegularExpression(u"I:\\s+(-?[0-9.]+) LUFS"_s).match(text.mid(std::max<qsizetype>(0, summary)));
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

// Builds small timelines from known clips and files, and reads back what a command did to them.
// The session, router, fixtures, jobs and temporary directory come from the base class.
class AICommandAudioTest : public test::AICommandSessionTest {
protected:
    // The name is the id in capitals, which is why the messages expected below say QUIET or A. The
    // source out point equals the duration, so frames of source and timeline match one to one.
    static Clip clip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::audio)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.type = type;
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        return c;
    }

    /// A project at 30 fps whose clips each play one file (an empty path: no media).
    void openTimeline(const QList<std::pair<Clip, QString>>& clips, QList<Clip> connected = {})
    {
        // Replaces the whole project, so a test can call this again to start from a fresh
        // timeline. Only the main storyline clips can be given a file here; connected clips are
        // taken as they are.
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 30;
        Project project;
        project.id = u"p1"_s;
        // The pair is copied, not referenced, so that assetId can be set on the clip without
        // touching the caller's list.
        for (auto [c, path] : clips) {
            if (!path.isEmpty()) {
                MediaAsset asset;
                asset.id = u"asset-"_s + c.id;
                asset.name = c.name;
                asset.filePath = path;
                asset.type = NLEMediaAssetType::audio;
                project.mediaAssets.append(asset);
                // A clip with an empty path never gets here and keeps its default assetId, which
                // is how the tests make a clip without media.
                c.assetId = asset.id;
            }
            timeline.primaryStoryline.append(c);
            // The timeline ends at the furthest storyline clip: clips at 0+120 and 120+120 give
            // 240 frames. Connected clips do not lengthen it.
            timeline.durationFrames = std::max(timeline.durationFrames, c.timelineStartFrame + c.durationFrames);
        }
        timeline.connectedClips = connected;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }

    // Looks through the main storyline only, and gives a default Clip when the id is not there. It
    // reads the timeline without a check, so openTimeline() must come first.
    Clip clipWithID(const QString& id) const
    {
        const std::optional<Timeline> timeline = store().currentTimeline();
        for (const Clip& c : timeline->primaryStoryline)
            if (c.id == id)
                return c;
        return {};
    }

    EditorStore& store() const { return session->store(); }

    // The spy must be created before the command is sent, because it records only signals emitted
    // after that. A missing result becomes a default one, so the test goes on to its expectations
    // instead of reading an empty optional.
    AIEditResult awaitToast(QSignalSpy& spy)
    {
        EXPECT_TRUE(waitForCount(spy, 1));
        return store().analysis().lastAIResult().value_or(AIEditResult{});
    }

    /// A stereo sine of `seconds` whose peak is `amplitude`.
    QString sine(const QString& tag, double amplitude, double seconds)
    {
        // The same expression feeds both channels. Near 1 kHz a stereo sine reads about
        // 20*log10(peak) LUFS, so 0.0316 gives about -30 and 0.126 about -18.
        const QString channel = QStringLiteral("%1*sin(2*PI*997*t)").arg(amplitude, 0, 'f', 6);
        return fixtures.expressionWav(tag, channel + u"|"_s + channel, seconds);
    }

    /// The clip alone, bounced through the timeline mix, then read by ffmpeg.
    double bouncedLoudness(const Clip& c)
    {
        // Renders the clip with its current settings, so the reading shows what the edit does to
        // the sound and not just which number was stored.
        AudioMixdownRequest request;
        Clip alone = c;
        // Moved to frame 0 because the bounce is only as long as the clip; at its old position it
        // would lie partly or wholly beyond the end.
        alone.timelineStartFrame = 0;
        request.timeline.frameRate = 30;
        request.timeline.primaryStoryline = {alone};
        request.timeline.durationFrames = alone.durationFrames;
        for (const MediaAsset& a : store().mediaAssets())
            request.assetPaths.insert(a.id, a.filePath);
        // Left off so that the level read back comes from the clip's own settings, not from a
        // levelling of the whole mix.
        request.normalize = false;
        // Named after the clip, so two bounces in one test write two files.
        request.destination = dir->filePath(c.id + u".wav"_s);
        const std::atomic<bool> cancel{false};
        const AudioMixdown::MixdownOutcome outcome = AudioMixdown::run(request, {}, cancel);
        EXPECT_TRUE(outcome.has_value()) << (outcome ? "" : outcome.error().message.toStdString());
        return outcome ? ffmpegIntegratedLUFS(request.destination) : std::nan("");
    }
};

TEST_F(AICommandAudioTest, LoudnessTargetsAndGainsFollowTheMeasuredSound)
{
    EXPECT_EQ(AILoudnessPass::targetFor(u"normalize to -23 lufs"_s), -23);
    // The same request with the typographic minus sign, U+2212, which must read as negative just
    // like the hyphen.
    EXPECT_EQ(AILoudnessPass::targetFor(u"normalize to \u221223 lufs"_s), -23);
    EXPECT_EQ(AILoudnessPass::targetFor(u"loudness -16"_s), -16);
    // With no number in the text the target is -14.
    EXPECT_EQ(AILoudnessPass::targetFor(u"fix volume"_s), -14);

    // Gain is the target minus the loudness as heard, held back by the peak and the upper limit.
    // First case: -23 - (-30) = 7. Second: the peak at -5 leaves 4 dB up to -1, less than the 7
    // wanted. Third: 46 wanted, cut to 30. Fourth: volume 0.5 is -6.0206 dB, so -20 is heard as
    // -26.0206 and needs 3.0206. Unmeasured or silent sound and a NaN volume give no gain.
    const struct {
        LoudnessReport report;
        double volume;
        double target;
        std::optional<double> gain;
    } cases[] = {
        {{-30, 5, -20, -28, -29}, 1.0, -23, 7.0},
        {{-30, 5, -5, -28, -29}, 1.0, -23, 4.0}, // the true peak stops it at -1 dBTP
        {{-60, 5, -50, -58, -59}, 1.0, -14, 30.0}, // at most +30 dB
        {{-20, 5, -10, -18, -19}, 0.5, -23, 3.0206}, // heard at half volume
        {LoudnessReport::notMeasured(), 1.0, -23, std::nullopt},
        {LoudnessReport::silent(), 1.0, -23, std::nullopt},
        {{-20, 5, -10, -18, -19}, std::nan(""), -23, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> gain = AILoudnessPass::gainFor(c.report, c.volume, c.target);
        // Fatal on a mismatch, so once gain holds a value the expected one does too and both can
        // be read.
        ASSERT_EQ(gain.has_value(), c.gain.has_value()) << c.report.integrated;
        if (gain) {
            EXPECT_NEAR(*gain, *c.gain, 1e-3) << c.report.integrated;
        }
    }
}

TEST_F(AICommandAudioTest, NormalizingMeasuresEachClipAndReachesTheTargetAsFfmpegHearsIt)
{
    const QString quiet = sine(u"typed_cmd_quiet_30"_s, 0.0316, 4);
    const QString loud = sine(u"typed_cmd_loud_18"_s, 0.126, 4);
    ASSERT_FALSE(quiet.isEmpty());
    ASSERT_FALSE(loud.isEmpty());
    // Checks the starting levels first: if the fixtures were off, the results after normalizing
    // would prove little.
    const double quietBefore = ffmpegIntegratedLUFS(quiet);
    const double loudBefore = ffmpegIntegratedLUFS(loud);
    EXPECT_NEAR(quietBefore, -30, 1.0);
    EXPECT_NEAR(loudBefore, -18, 1.0);
    // One clip must be raised and one lowered. The other two have no media: the video clip is
    // reported as skipped, while the title is not mentioned at all.
    openTimeline({{clip(u"quiet"_s, 0, 120), quiet},
                  {clip(u"loud"_s, 120, 120), loud},
                  {clip(u"lost"_s, 240, 60, NLEClipType::video), QString()},
                  {clip(u"title"_s, 300, 60, NLEClipType::title), QString()}});
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();

    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
    EXPECT_EQ(router.handleAICommand(u"Normalize to \u221223 LUFS"_s), 25);
    // The call returns while the measuring is still going on; the result arrives later through the
    // signal.
    EXPECT_TRUE(session->progress().analysisRunning());
    const AIEditResult result = awaitToast(toast);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, u"Normalize Loudness"_s);
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{u"quiet"_s, u"loud"_s}));
    EXPECT_EQ(result.skippedClipIDs, QList<QString>{u"lost"_s}) << "a title has no sound to measure";
    EXPECT_EQ(
        result.message,
        u"Volume normalized to -23 LUFS target on 2 clips: QUIET and LOUD. Not measured, left as they were: 1 clip."_s);
    EXPECT_FALSE(session->progress().analysisRunning());
    // Both clips change in a single undo step, so the one undo() at the end must bring back the
    // whole timeline.
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Normalize Loudness -23 LUFS"_s);
    EXPECT_TRUE(store().undoStack().last()->isAIGenerated());
    EXPECT_EQ(clipWithID(u"lost"_s), before.primaryStoryline.at(2)) << "the clip without media is left alone";

    // Expects about +7 dB on the quiet clip and -5 dB on the loud one, judged on the rendered
    // sound within half a LUFS.
    EXPECT_NEAR(bouncedLoudness(clipWithID(u"quiet"_s)), -23, 0.5);
    EXPECT_NEAR(bouncedLoudness(clipWithID(u"loud"_s)), -23, 0.5);

    store().undo();
    EXPECT_EQ(*store().currentTimeline(), before);
}

TEST_F(AICommandAudioTest, StoppingTheStripStopsTheMeasuringAndChangesNothing)
{
    const QString tone = sine(u"typed_cmd_stop_tone"_s, 0.2, 4);
    openTimeline({{clip(u"a"_s, 0, 120), tone}});
    const qsizetype steps = store().undoStack().size();
    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
    router.handleAICommand(u"fix volume"_s);
    // Fatal, because if the pass had already ended there would be nothing left to stop and the
    // rest would pass for the wrong reason.
    ASSERT_TRUE(router.loudnessPass().isRunning());
    // Ending the strip from outside is what stops the pass, and it counts as stopped as soon as
    // this call returns.
    session->progress().endAnalysis();
    EXPECT_FALSE(router.loudnessPass().isRunning());
    // Lets the background jobs finish and then delivers queued events, in that order, so a late
    // result would have had its chance to show up before the counts are checked.
    jobs.waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(toast.count(), 0);
    EXPECT_EQ(store().undoStack().size(), steps);
}

TEST_F(AICommandAudioTest, TheSilenceRowOpensTheReviewWithWhatItFoundOrSaysItFoundNone)
{
    // Three seconds of tone on both channels, muted from second 1 to second 2, to match a clip of
    // 90 frames at 30 fps.
    const QString gappy = fixtures.expressionWav(
        u"typed_cmd_tone_pause_tone"_s,
        u"if(between(t,1,2),0,0.5*sin(2*PI*440*t))|if(between(t,1,2),0,0.5*sin(2*PI*440*t))"_s, 3);
    const QString steady = sine(u"typed_cmd_steady"_s, 0.3, 3);
    openTimeline({{clip(u"talk"_s, 0, 90), gappy}});
    QSignalSpy window(session.get(), &EditorSession::windowStateChanged);
    EXPECT_EQ(router.handleAICommand(u"clean up pauses"_s), 12);
    EXPECT_TRUE(session->progress().analysisRunning());
    // The window state can change for other reasons, so the loop asks the router each time. A wait
    // that times out is a failure only if the scan is still running.
    while (router.isScanningForSilences())
        ASSERT_TRUE(window.wait(kWaitMs) || !router.isScanningForSilences());
    EXPECT_TRUE(session->windowState().isFlagSet(u"showSilencePanel"_s));
    ASSERT_FALSE(EditorOverlayStore::of(store()).silenceResults().isEmpty());
    EXPECT_EQ(EditorOverlayStore::of(store()).silenceResults().first().clipID, u"talk"_s);
    EXPECT_FALSE(session->progress().analysisRunning());

    // Closes the panel left open by the first run; otherwise the check that it stays closed when
    // nothing is found would fail.
    session->updateWindowState([](EditorWindowState& w) { w.setFlag(u"showSilencePanel"_s, false); });
    openTimeline({{clip(u"music"_s, 0, 90), steady}});
    const Timeline before = *store().currentTimeline();
    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
    EXPECT_EQ(router.handleAICommand(u"remove silence"_s), 12) << "never on to the free-text task";
    const AIEditResult result = awaitToast(toast);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, u"No silent stretches found."_s);
    EXPECT_FALSE(session->windowState().isFlagSet(u"showSilencePanel"_s));
    EXPECT_EQ(*store().currentTimeline(), before);
    // Asks only which row the text matches and runs nothing: transcribing must not be taken for
    // the silence command.
    EXPECT_EQ(AICommandRouter::matchingRow(u"transcribe dialogue"_s), 43);
}

TEST_F(AICommandAudioTest, BeatSyncOpensTheStripOnTheMusicClipOrGivesWay)
{
    Clip music = clip(u"m"_s, 0, 90, NLEClipType::audio);
    music.layerIndex = -1;
    openTimeline({{clip(u"v"_s, 0, 90, NLEClipType::video), QString()}}, {music});
    EXPECT_EQ(router.handleAICommand(u"detect bpm"_s), AICommandRouter::kFreeTextRow)
        << "a connected sound clip without the music role is not the music";
    EXPECT_FALSE(session->windowState().isFlagSet(u"showBeatSyncPanel"_s));

    // The role is the only thing changed since the refused attempt, so it alone decides whether a
    // connected clip counts as the music.
    music.editDetails().semanticRole = u"music"_s;
    openTimeline({{clip(u"v"_s, 0, 90, NLEClipType::video), QString()}}, {music});
    EXPECT_EQ(router.handleAICommand(u"sync to the beat"_s), 10);
    EXPECT_TRUE(session->windowState().isFlagSet(u"showBeatSyncPanel"_s));
    EXPECT_EQ(EditorOverlayStore::of(store()).beatSyncMusicClipID(), u"m"_s);
    EXPECT_EQ(EditorOverlayStore::of(store()).beatSyncBPM(), 120.0) << "never analysed";

    // No connected clips this time, so the earlier music clip is gone. A sound clip on the
    // storyline is accepted without any role.
    openTimeline({{clip(u"song"_s, 0, 90), QString()}});
    EXPECT_EQ(router.handleAICommand(u"detect bpm"_s), 10) << "the first storyline sound clip";
    EXPECT_EQ(EditorOverlayStore::of(store()).beatSyncMusicClipID(), u"song"_s);
}

TEST_F(AICommandAudioTest, ImproveSoundAddsTheEnhancementAsOneStep)
{
    openTimeline({{clip(u"a"_s, 0, 90, NLEClipType::video), QString()}});
    // Nothing is selected yet. The refusal is already in lastAIResult() when the call returns, so
    // no waiting is needed here.
    router.handleAICommand(u"improve sound"_s);
    EXPECT_FALSE(store().analysis().lastAIResult()->success);
    EXPECT_EQ(store().analysis().lastAIResult()->message, u"Select a clip to improve its sound."_s);

    store().setSelectedClipIDs({u"a"_s});
    const qsizetype steps = store().undoStack().size();
    router.handleAICommand(u"enhance audio"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    const QList<Effect>& effects = clipWithID(u"a"_s).details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects.first().type, EffectTypeName::aiAudioEnhance);
    EXPECT_EQ(effects.first().parameters.value(u"noise_removal"_s), CodableValue(60.0));
    EXPECT_EQ(store().analysis().lastAIResult()->message, u"Audio enhanced on A."_s);
}

TEST_F(AICommandAudioTest, GradeCommandsUseTheWindowsGradeClipboard)
{
    // The first clip carries a grade with an exposure of 0.5 and the second has no effects, so a
    // 0.5 found on the second can only have come from the paste.
    Clip graded = clip(u"a"_s, 0, 90, NLEClipType::video);
    Effect grade;
    grade.id = u"g"_s;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters.insert(u"exposure"_s, CodableValue(0.5));
    graded.editDetails().effects = {grade};
    openTimeline({{graded, QString()}, {clip(u"b"_s, 90, 90, NLEClipType::video), QString()}});

    router.handleAICommand(u"copy grade"_s);
    EXPECT_EQ(store().analysis().lastAIResult()->message, u"Copy Grade is not available in this version yet."_s)
        << "no window, no clipboard";

    // From here on the grade commands have something to carry them out. It has to stay alive for
    // the copy and the paste, which share its clipboard.
    EditorHandlers handlers(*session);
    store().setSelectedClipIDs({u"a"_s});
    EXPECT_EQ(router.handleAICommand(u"copy the grade"_s), 14);
    // A successful copy reports through the workspace status, not through lastAIResult() as the
    // refusal above did.
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message, u"Grade copied \u2014 paste to apply."_s);
    // The selection moves to the other clip between the two commands: copy reads from the selected
    // clip, and paste writes to the one selected by then.
    store().setSelectedClipIDs({u"b"_s});
    const qsizetype steps = store().undoStack().size();
    EXPECT_EQ(router.handleAICommand(u"paste grade"_s), 15);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Paste Grade"_s);
    ASSERT_FALSE(clipWithID(u"b"_s).details().effects.isEmpty());
    EXPECT_EQ(clipWithID(u"b"_s).details().effects.first().parameters.value(u"exposure"_s), CodableValue(0.5));
}

TEST_F(AICommandAudioTest, CopyTimecodeWithoutAClipboardSaysSo)
{
    // The text still matches its own row when the command cannot be carried out, and the failed
    // result names the command.
    EXPECT_EQ(router.handleAICommand(u"copy timecode"_s), 36);
    EXPECT_FALSE(store().analysis().lastAIResult()->success);
    EXPECT_EQ(store().analysis().lastAIResult()->appliedCommandName, u"Copy Timecode"_s);
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST_F(AICommandAudioTest, TrackerTokensReadTheirIdsAndOnesNamingNoClipChangeNothing)
{
    openTimeline({{clip(u"ClipA"_s, 0, 90, NLEClipType::video), QString()}});
    // Sent before the handlers exist, so even an id that is on the timeline gets the "not
    // available" answer.
    EXPECT_EQ(router.handleAICommand(u"analyze object tracker ClipA"_s), 4);
    EXPECT_EQ(store().analysis().lastAIResult()->message, u"Object Tracker is not available in this version yet."_s);

    EditorHandlers handlers(*session);
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();
    // Two tokens name a clip that does not exist. The other two name a real clip but no effect,
    // one of them in capitals with extra spaces. None may edit the timeline or add an undo step.
    for (const char* token : {"analyze object tracker NoSuchClip", "apply_tracker_to_effect NoSuchClip blur",
                              "apply_tracker_to_effect ClipA", "APPLY_TRACKER_TO_EFFECT   ClipA  "}) {
        SCOPED_TRACE(token);
        router.handleAICommand(QString::fromLatin1(token));
        // Work started by a token could still edit the timeline later, so jobs and queued events
        // are finished before comparing.
        jobs.waitForIdle();
        QCoreApplication::processEvents();
        EXPECT_EQ(*store().currentTimeline(), before);
        EXPECT_EQ(store().undoStack().size(), steps);
    }
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// The counterpart of the stop test: there, ending the strip stops the measuring, but here the
// strip is ended by a different command and the measuring must carry on to its result.
TEST_F(AICommandAudioTest, AnotherCommandEndingItsStripNeverStopsThisOne)
{
    const QString tone = sine(u"typed_cmd_two_runs"_s, 0.2, 4);
    openTimeline({{clip(u"a"_s, 0, 120), tone}});
    QList<AIEditResult> toasts;
    // Connected before the spy below. Slots run in the order they were connected, so by the time
    // the spy has recorded a signal the list already holds that result.
    QObject::connect(&store().analysis(), &AnalysisResults::lastAIResultChanged,
                     [&] { toasts.append(*store().analysis().lastAIResult()); });
    // Wait on the results, not the strip: once the variants hid the strip, the
    // measuring ends without touching it.
    QSignalSpy results(&store().analysis(), &AnalysisResults::lastAIResultChanged);
    router.handleAICommand(u"fix volume"_s);
    ASSERT_TRUE(router.loudnessPass().isRunning());
    router.handleAICommand(u"generate variants"_s);
    // Each wait may bring just one of the two results, so the loop goes on until both are in.
    while (toasts.size() < 2)
        ASSERT_TRUE(results.wait(kWaitMs)) << toasts.size() << " of the two commands ended";
    // Found by command name, because either command may finish first.
    const auto loudness = std::find_if(toasts.cbegin(), toasts.cend(), [](const AIEditResult& r) {
        return r.appliedCommandName == u"Normalize Loudness"_s;
    });
    ASSERT_NE(loudness, toasts.cend()) << "the variants' end did not stop the measuring";
    EXPECT_EQ(loudness->affectedClipIDs, QList<QString>{u"a"_s});
    EXPECT_FALSE(session->progress().analysisRunning());
}

} // namespace
} // namespace oryn
