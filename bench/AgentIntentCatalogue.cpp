#include "AgentIntentCatalogue.h"

#include "../tests/support/MediaFixtures.h"
#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/VideoAgentClient.h"
#include "BenchHarness.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/ProtectedAIStandin.h"

#include <QFileInfo>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace oryn::bench {

namespace {

constexpr qint64 kClipFrames = 90;
// The media files' length (at the timeline's 30 fps): longer than a clip.
constexpr qint64 kMediaFrames = 180;
// Transcript words per ten clips (5,000 at 2,000 clips).
constexpr qint64 kWordsPerTenClips = 25;

// Speech runs over the first four fifths of the timeline; the rest is music alone.
qint64 spokenFrames(qint64 clips)
{
    return clips * kClipFrames * 4 / 5;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QList<QString> storylineIDs(const Timeline& timeline)
{
    QList<QString> ids;
    ids.reserve(timeline.primaryStoryline.size());
    for (const Clip& clip : timeline.primaryStoryline)
        ids.append(clip.id);
    return ids;
}

// The ids of `count` video clips spread evenly over the storyline: the targets of a
// kind whose work is per clip on its media (a frame decoded, sound measured), so
// that its cost over the timeline is measured at every size within the budget.
QList<QString> spreadVideoIDs(const Timeline& timeline, qsizetype count)
{
    QList<QString> ids;
    const qsizetype size = timeline.primaryStoryline.size();
    for (qsizetype k = 0; k < count && size > 0; ++k) {
        const Clip& clip = timeline.primaryStoryline.at(std::min(size - 1, 1 + k * size / count));
        if (clip.type == NLEClipType::video && !ids.contains(clip.id))
            ids.append(clip.id);
    }
    return ids;
}

qint64 clipCount(const Timeline& timeline)
{
    return timeline.primaryStoryline.size();
}

// A kind's request: its parameters' defaults unless a request below reaches its work.
template <class Kind>
AgentBenchRequest requestOf(std::type_identity<Kind>, const Timeline&)
{
    return {Kind{}};
}

using namespace AIEditKinds;

AgentBenchRequest requestOf(std::type_identity<RemoveSilentPauses>, const Timeline&)
{
    return {RemoveSilentPauses{30}};
}
AgentBenchRequest requestOf(std::type_identity<RemoveFillersFromTranscript>, const Timeline& t)
{
    return {RemoveFillersFromTranscript{agentBenchWords(clipCount(t))}, AgentBenchAnswer::edit, 100};
}
AgentBenchRequest requestOf(std::type_identity<TrimToTargetDuration>, const Timeline& t)
{
    return {TrimToTargetDuration{t.durationFrames / 2}};
}
AgentBenchRequest requestOf(std::type_identity<Resequence>, const Timeline& t)
{
    QList<QString> ids = storylineIDs(t);
    std::reverse(ids.begin(), ids.end());
    return {Resequence{ids}};
}
AgentBenchRequest requestOf(std::type_identity<ApplyDraftTimeline>, const Timeline& t)
{
    QList<Clip> draft = t.primaryStoryline.toList();
    for (Clip& clip : draft)
        clip.timelineStartFrame = t.durationFrames - clip.timelineStartFrame; // the other way round
    return {ApplyDraftTimeline{draft}};
}
AgentBenchRequest requestOf(std::type_identity<InsertBRoll>, const Timeline& t)
{
    return {InsertBRoll{{QStringLiteral("asset-1")}, storylineIDs(t)}};
}
AgentBenchRequest requestOf(std::type_identity<GenerateCaptions>, const Timeline& t)
{
    return {GenerateCaptions{agentBenchWords(clipCount(t))}};
}
AgentBenchRequest requestOf(std::type_identity<ColorMatch>, const Timeline& t)
{
    // clip-1's look onto twenty clips over the timeline: a frame of each sampled.
    return {ColorMatch{QStringLiteral("clip-1"), spreadVideoIDs(t, 20)}};
}
AgentBenchRequest requestOf(std::type_identity<SmartReframe>, const Timeline&)
{
    // The face followed through the first clip (the face's asset): a detection every
    // quarter second of it. Every clip's would cost that once a clip.
    return {SmartReframe{{QStringLiteral("clip-0")}, ReframeSubjectType::face}};
}
AgentBenchRequest requestOf(std::type_identity<AudioSpeechDuck>, const Timeline&)
{
    return {AudioSpeechDuck{-12, 0.25, 0.5}};
}
AgentBenchRequest requestOf(std::type_identity<SpeedRamp>, const Timeline&)
{
    return {SpeedRamp{QStringLiteral("clip-5"), {{0, 0.5, 2, SpeedRampEasing::easeIn}}}};
}
AgentBenchRequest requestOf(std::type_identity<SetSpeed>, const Timeline&)
{
    return {SetSpeed{{}, 1.5, true}};
}
AgentBenchRequest requestOf(std::type_identity<ExtractThumbnails>, const Timeline&)
{
    return {ExtractThumbnails{5}};
}
AgentBenchRequest requestOf(std::type_identity<SkyReplacement>, const Timeline&)
{
    return {SkyReplacement{QStringLiteral("clip-7"), QStringLiteral("dusk"), 0.5}};
}
AgentBenchRequest requestOf(std::type_identity<FreezeFrame>, const Timeline&)
{
    return {FreezeFrame{9000, 45}};
}
AgentBenchRequest requestOf(std::type_identity<SocialCutdown>, const Timeline&)
{
    return {SocialCutdown{{QStringLiteral("tiktok")}}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<PortraitBlur>, const Timeline& t)
{
    return {PortraitBlur{storylineIDs(t), 20, BlurType::bokeh}};
}
AgentBenchRequest requestOf(std::type_identity<NormalizeAudio>, const Timeline&)
{
    return {NormalizeAudio{-14, -1}};
}
AgentBenchRequest requestOf(std::type_identity<AutoColorHarmonize>, const Timeline&)
{
    return {AutoColorHarmonize{}};
}
AgentBenchRequest requestOf(std::type_identity<Stabilize>, const Timeline&)
{
    return {Stabilize{{}, 0.6, true}};
}
AgentBenchRequest requestOf(std::type_identity<HighlightReel>, const Timeline&)
{
    return {HighlightReel{30, AIIntentHighlightStyle::balanced}};
}
AgentBenchRequest requestOf(std::type_identity<DenoiseAudio>, const Timeline& t)
{
    // Twenty clips over the timeline, each clip's sound measured first.
    return {DenoiseAudio{spreadVideoIDs(t, 20), 0.5}};
}
AgentBenchRequest requestOf(std::type_identity<AutoLowerThirds>, const Timeline&)
{
    return {AutoLowerThirds{}};
}
AgentBenchRequest requestOf(std::type_identity<AddTitleMotion>, const Timeline&)
{
    return {AddTitleMotion{{}, 300}};
}
AgentBenchRequest requestOf(std::type_identity<ApplyStylePreset>, const Timeline&)
{
    return {ApplyStylePreset{QStringLiteral("cinematic")}};
}
AgentBenchRequest requestOf(std::type_identity<SetTransition>, const Timeline& t)
{
    // The last video clip: the one after it is a gap, which draws no transition.
    return {SetTransition{QStringLiteral("clip-%1").arg(clipCount(t) - 2), QStringLiteral("crossfade"), 12}};
}

AgentBenchRequest requestOf(std::type_identity<NaturalLanguage>, const Timeline&)
{
    return {NaturalLanguage{QStringLiteral("Remove silent pauses")}};
}
AgentBenchRequest requestOf(std::type_identity<ApplyCreatorColorStyle>, const Timeline&)
{
    // The first style of the library (its catalogue ships some).
    const QList<ChannelStyleProfile>& profiles = LocalCreatorStyleLibrary::shared().profiles();
    return {ApplyCreatorColorStyle{profiles.isEmpty() ? QString() : profiles.first().id}};
}
AgentBenchRequest requestOf(std::type_identity<ObjectRemoval>, const Timeline&)
{
    // The agent takes no region to fill from a request: it finds the clip and
    // points to the tool that finds the region, and that is all its work.
    AgentBenchRequest r{ObjectRemoval{QStringLiteral("clip-3"), ObjectFillMethod::inpaint, true}};
    r.answer = AgentBenchAnswer::refusal;
    r.refusalSays = QStringLiteral("needs the region to remove");
    return r;
}
AgentBenchRequest requestOf(std::type_identity<BeatSyncCuts>, const Timeline&)
{
    // A grid at the learned pace (8 bpm: a cut every two and a half clips, half of
    // them inside a clip, the others on its edges), within the cuts
    // the agent makes at once at every size.
    AgentBenchRequest r{BeatSyncCuts{0, BeatSubdivision::quarter}};
    r.graphShots = false;
    r.cutsPerMinute = 4;
    return r;
}
AgentBenchRequest requestOf(std::type_identity<SmartDialogueEdit>, const Timeline&)
{
    return {SmartDialogueEdit{}};
}
AgentBenchRequest requestOf(std::type_identity<BenchmarkCompetitors>, const Timeline&)
{
    return {BenchmarkCompetitors{}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<TitleABTest>, const Timeline&)
{
    return {TitleABTest{QStringLiteral("A Day on the Coast")}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<EstimateRevenue>, const Timeline&)
{
    return {EstimateRevenue{50'000, 4}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<AddMusicTrack>, const Timeline&)
{
    return {AddMusicTrack{QStringLiteral("calm"), 0.4, 60}};
}
AgentBenchRequest requestOf(std::type_identity<OptimizeForPlatform>, const Timeline&)
{
    return {OptimizeForPlatform{QStringLiteral("tiktok")}};
}
AgentBenchRequest requestOf(std::type_identity<VideoAgentEdit>, const Timeline&)
{
    AgentBenchRequest r{VideoAgentEdit{QStringLiteral("A tight one-minute cut for TikTok"), QStringLiteral("tiktok"),
                                       60, QStringLiteral("9:16")}};
    // The service makes the cut; the agent answers with its count of edits and
    // changes nothing here.
    r.answer = AgentBenchAnswer::analysis;
    r.service = true;
    return r;
}
AgentBenchRequest requestOf(std::type_identity<PredictEngagement>, const Timeline&)
{
    return {PredictEngagement{}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<SuggestABTests>, const Timeline&)
{
    return {SuggestABTests{}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<AnalyzeContentStructure>, const Timeline&)
{
    return {AnalyzeContentStructure{}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<ModelAudience>, const Timeline&)
{
    return {ModelAudience{}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<CheckTrendAlignment>, const Timeline&)
{
    return {CheckTrendAlignment{}, AgentBenchAnswer::analysis};
}
AgentBenchRequest requestOf(std::type_identity<UploadTiming>, const Timeline&)
{
    return {UploadTiming{}, AgentBenchAnswer::analysis};
}

template <std::size_t... I>
AgentBenchRequest requestAt(qsizetype kind, const Timeline& timeline, std::index_sequence<I...>)
{
    std::optional<AgentBenchRequest> made;
    ((kind == qsizetype(I)
          ? void(made = requestOf(std::type_identity<std::variant_alternative_t<I, AIEditType::Payload>>{}, timeline))
          : void()),
     ...);
    return made.value_or(AgentBenchRequest{});
}

} // namespace

AgentBenchMedia agentBenchMedia(test::MediaFixtures& fixtures)
{
    AgentBenchMedia media;
    for (const auto& [colour, tone] : {std::pair{"steelblue", 440}, std::pair{"darkorange", 660}})
        if (const QString path = fixtures.colourToneMp4(QString::fromLatin1(colour), tone, kMediaFrames / 30);
            !path.isEmpty())
            media.clips.append(path);
    media.music = fixtures.colourToneMp4(QStringLiteral("black"), 220, 30);
    // The reframe engines' face: a still of opencv-doc's sample sliding right over grey.
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
    if (QFileInfo::exists(sample)) {
        const QString still = fixtures.make(QStringLiteral("reframe_face_still_v1.png"), [&](const QString& out) {
            return test::MediaFixtures::ffmpeg(
                {"-ss", "3", "-i", sample, "-vf", "crop=533:300:72:158", "-frames:v", "1", "-f", "image2", out});
        });
        if (!still.isEmpty())
            media.face = fixtures.make(QStringLiteral("agent_bench_face_v1.mp4"), [&](const QString& out) {
                return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=1280x720:r=30:d=3", "-loop",
                                                    "1", "-i", still, "-filter_complex",
                                                    "[0:v][1:v]overlay=x='80+160*t':y=210:shortest=1", "-c:v",
                                                    "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", out});
            });
    }
    return media;
}

Project agentBenchProject(qint64 clips, const AgentBenchMedia& media)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.type = i % 20 == 19 ? NLEClipType::gap : NLEClipType::video;
        if (clip.type != NLEClipType::gap)
            clip.assetId = QStringLiteral("asset-%1").arg(i % 40);
        clip.timelineStartFrame = i * kClipFrames;
        clip.durationFrames = kClipFrames;
        clip.sourceOutFrame = kClipFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < 20; ++i) {
        Clip music;
        music.id = QStringLiteral("music-%1").arg(i);
        music.type = NLEClipType::audio;
        music.layerIndex = -1;
        if (!media.music.isEmpty())
            music.assetId = QStringLiteral("music");
        music.timelineStartFrame = i * clips * kClipFrames / 20;
        music.durationFrames = clips * kClipFrames / 20;
        music.sourceOutFrame = music.durationFrames;
        music.editDetails().semanticRole = QStringLiteral("music");
        timeline.connectedClips.append(music);
    }
    timeline.durationFrames = clips * kClipFrames;
    Project p;
    p.id = QStringLiteral("BENCH");
    p.timelines.append(timeline);
    for (int i = 0; i < 40; ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("asset-%1").arg(i);
        asset.name = QStringLiteral("Shot %1").arg(i);
        asset.filePath = QStringLiteral("/nonexistent/%1.mov").arg(i);
        if (!media.empty()) {
            // Files longer than the clips: every clip has handles to trim into.
            // The first is the face (silent, one clip long), where there is one.
            const bool face = i == 0 && !media.face.isEmpty();
            asset.type = NLEMediaAssetType::video;
            asset.hasAudio = !face;
            asset.durationFrames = face ? kClipFrames : kMediaFrames;
            asset.filePath = face ? media.face : media.clips.at(i % media.clips.size());
        }
        p.mediaAssets.append(asset);
    }
    if (!media.music.isEmpty()) {
        MediaAsset music;
        music.id = QStringLiteral("music");
        music.name = QStringLiteral("Music");
        music.type = NLEMediaAssetType::audio;
        music.durationFrames = 30 * 30;
        music.hasAudio = true;
        music.filePath = media.music;
        p.mediaAssets.append(music);
    }
    return p;
}

QList<TranscriptWord> agentBenchWords(qint64 clips)
{
    QList<TranscriptWord> list;
    const qint64 count = clips * kWordsPerTenClips / 10;
    const qint64 spacing = spokenFrames(clips) / std::max<qint64>(count, 1);
    for (qint64 i = 0; i < count; ++i) {
        TranscriptWord word;
        word.id = QStringLiteral("w%1").arg(i);
        word.word = i % 25 == 0 ? QStringLiteral("um") : QStringLiteral("word");
        word.startFrame = i * spacing + 3;
        word.endFrame = word.startFrame + 8;
        list.append(word);
    }
    return list;
}

PerceptionGraph agentBenchGraph(qint64 clips, bool shots)
{
    PerceptionGraph graph;
    graph.projectID = QStringLiteral("BENCH");
    graph.timelineID = QStringLiteral("T");
    graph.transcriptWords = agentBenchWords(clips);
    PerceptionSpeaker host;
    host.label = QStringLiteral("Host");
    host.segments = {{QStringLiteral("s"), 0, spokenFrames(clips), 1, std::nullopt}};
    graph.speakers = {host};
    for (qint64 i = 0; shots && i < clips; ++i) {
        PerceptionShot shot;
        shot.id = QStringLiteral("shot-%1").arg(i);
        shot.startFrame = i * kClipFrames;
        shot.endFrame = shot.startFrame + kClipFrames;
        shot.confidence = 0.9;
        shot.audioPresent = true;
        shot.audioRMS = -20;
        shot.tensionScore = double(i % 10) / 10;
        shot.subjectDensity = 0.5;
        shot.motionLevel = double((i * 7) % 10) / 10;
        graph.shots.append(shot);
    }
    // A scene per ten clips, two tense and one calm in turn: a chapter may start at
    // each calm one.
    for (qint64 i = 0; i * 10 < clips; ++i) {
        PerceptionTensionScore score;
        score.id = QStringLiteral("scene-%1").arg(i);
        score.startFrame = i * 10 * kClipFrames;
        score.endFrame = std::min(clips, (i + 1) * 10) * kClipFrames;
        score.tension = i % 3 == 2 ? 0.2 : 0.7 + 0.1 * double(i % 2);
        score.pacing = 0.5;
        graph.tensionCurve.scores.append(score);
    }
    return graph;
}

qsizetype agentBenchKindCount()
{
    return qsizetype(std::variant_size_v<AIEditType::Payload>);
}

QString agentBenchKindName(qsizetype kind)
{
    return QString::fromLatin1(AIEditType::kCaseNames.at(std::size_t(kind)));
}

AgentBenchRequest agentBenchRequest(qsizetype kind, const Timeline& timeline)
{
    return requestAt(kind, timeline, std::make_index_sequence<std::variant_size_v<AIEditType::Payload>>{});
}

QString agentBenchAnswerText(const AgentBenchRun& run)
{
    if (run.edited)
        return QStringLiteral("one step");
    return (run.succeeded ? QStringLiteral("analysis: ") : QStringLiteral("refused: ")) + run.message;
}

namespace {

/// The protected-AI service of a run whose kind calls it: a stand-in on a loopback
/// port, and a client of it that the agent's operations use.
struct ServiceStandin {
    LoopbackHttpServer server;
    std::optional<ProtectedAIStandin> standin;
    VideoAgentClient client;

    /// False when no loopback port was free.
    bool startFor(AITimelineAgent& agent)
    {
        if (!server.listen(0))
            return false;
        standin.emplace(server);
        const QString base = server.url(QString()).toString();
        client.setBaseURLSource([base] { return base; });
        client.setTokenSource([] { return std::optional<QString>(QStringLiteral("bench")); });
        VideoAgentLimits limits;
        limits.pollIntervalMs = 5;
        client.setLimits(limits);
        auto operations = std::make_shared<AgentEditOperations>();
        operations->setVideoAgent(&client);
        agent.setOperations(operations);
        return true;
    }
};

/// Why `run`'s answer is not the one `request` is written for; empty when it is.
QString wrongAnswer(const AgentBenchRequest& request, const AgentBenchRun& run, bool answered, const QString& kindName)
{
    if (!answered)
        return QStringLiteral("%1 gave no answer").arg(kindName);
    switch (request.answer) {
    case AgentBenchAnswer::edit:
        if (!run.edited)
            return QStringLiteral("%1 did not make its one step (%2 steps): %3")
                .arg(kindName)
                .arg(run.steps)
                .arg(run.message);
        break;
    case AgentBenchAnswer::analysis:
        if (!run.succeeded || run.steps != 0 || run.message.isEmpty())
            return QStringLiteral("%1 gave no analysis (%2 steps): %3").arg(kindName).arg(run.steps).arg(run.message);
        break;
    case AgentBenchAnswer::refusal:
        if (run.succeeded || run.steps != 0 || !run.message.contains(request.refusalSays))
            return QStringLiteral("%1 did not give its own answer (\"%2\"): %3")
                .arg(kindName, request.refusalSays, run.message);
        break;
    }
    return {};
}

} // namespace

AgentBenchRun runAgentBenchRequest(qsizetype kind, AgentSandbox& sandbox, qint64 clips, const AgentBenchMedia& media,
                                   const char* callgrindDump)
{
    Project project = agentBenchProject(clips, media);
    const AgentBenchRequest request = agentBenchRequest(kind, project.timelines.first());
    // Every run starts from a saved project: its step's journal line is then the
    // same kind of line whatever ran before (a change line needs the state before).
    CrashSafeUndoLog::markSaved(project.id);
    CrashSafeUndoLog::flush();
    EditorStore store(std::move(project), sandbox.defaults.get());
    const PerceptionGraph graph = agentBenchGraph(clips, request.graphShots);
    store.analysis().setPerceptionGraph(graph, store.mutationCount());
    store.analysis().setTranscriptWords(graph.transcriptWords);
    const std::optional<LearningThresholds> paceBefore = sandbox.learning->thresholdOverride();
    if (request.cutsPerMinute) {
        LearningThresholds pace = sandbox.learning->resolveThresholds();
        pace.cutsPerMinute = *request.cutsPerMinute;
        sandbox.learning->setThresholdOverride(pace);
    }
    // Made before the agent, so it outlives the agent's operations that call it.
    std::optional<ServiceStandin> service;
    AITimelineAgent agent(&store);
    agent.setLearningLog(nullptr, [] { return AILearningConsentState::notAsked; });
    AgentBenchRun run;
    if (request.service && !service.emplace().startFor(agent)) {
        run.error = QStringLiteral("%1: no loopback port for the service's stand-in").arg(agentBenchKindName(kind));
        return run;
    }
    AIEditIntent intent;
    intent.humanReadableName = agentBenchKindName(kind);
    intent.editType.payload = request.payload;
    intent.respectProtectedRegions = true;

    if (callgrindDump) {
        // The undo journal's line of the step is written in the count (on its own
        // thread, whenever that runs), and nothing of an earlier run is.
        CrashSafeUndoLog::flush();
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
    const PerfCounters counters = PerfCounters::thisThread();
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = threadCpuSeconds();
    const QFuture<AIEditResult> done = agent.applyIntent(intent);
    // Work the kind hands elsewhere first (media it analyses) ends here too.
    const bool answered = awaitFuture(done);
    run.cpuMs = (threadCpuSeconds() - cpuStarted) * 1000;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    run.counts = counters.read();
    if (callgrindDump) {
        CrashSafeUndoLog::flush();
        CALLGRIND_DUMP_STATS_AT(callgrindDump);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    if (request.cutsPerMinute)
        sandbox.learning->setThresholdOverride(paceBefore);
    run.message = answered ? done.result().message : QStringLiteral("no answer");
    run.succeeded = answered && done.result().success;
    run.steps = store.undoStack().size();
    run.edited = run.succeeded && run.steps == 1;
    run.error = wrongAnswer(request, run, answered, intent.humanReadableName);
    return run;
}

} // namespace oryn::bench
