#include "AgentIntentCatalogue.h"

#include "AI/Agent/AITimelineAgent.h"
#include "BenchHarness.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"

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
// Transcript words per ten clips (5,000 at 2,000 clips).
constexpr qint64 kWordsPerTenClips = 25;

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

qint64 clipCount(const Timeline& timeline)
{
    return timeline.primaryStoryline.size();
}

// A kind's request: its parameters' defaults unless a request below reaches its work.
template <class Kind>
AgentBenchRequest requestOf(std::type_identity<Kind>, const Timeline&)
{
    return {Kind{}, false};
}

using namespace AIEditKinds;

AgentBenchRequest requestOf(std::type_identity<RemoveSilentPauses>, const Timeline&)
{
    return {RemoveSilentPauses{30}, true};
}
AgentBenchRequest requestOf(std::type_identity<RemoveFillersFromTranscript>, const Timeline& t)
{
    return {RemoveFillersFromTranscript{agentBenchWords(clipCount(t))}, true, 100};
}
AgentBenchRequest requestOf(std::type_identity<TrimToTargetDuration>, const Timeline& t)
{
    return {TrimToTargetDuration{t.durationFrames / 2}, true};
}
AgentBenchRequest requestOf(std::type_identity<Resequence>, const Timeline& t)
{
    QList<QString> ids = storylineIDs(t);
    std::reverse(ids.begin(), ids.end());
    return {Resequence{ids}, true};
}
AgentBenchRequest requestOf(std::type_identity<ApplyDraftTimeline>, const Timeline& t)
{
    QList<Clip> draft = t.primaryStoryline.toList();
    for (Clip& clip : draft)
        clip.timelineStartFrame = t.durationFrames - clip.timelineStartFrame; // the other way round
    return {ApplyDraftTimeline{draft}, true};
}
AgentBenchRequest requestOf(std::type_identity<InsertBRoll>, const Timeline& t)
{
    return {InsertBRoll{{QStringLiteral("asset-1")}, storylineIDs(t)}, true};
}
AgentBenchRequest requestOf(std::type_identity<GenerateCaptions>, const Timeline& t)
{
    return {GenerateCaptions{agentBenchWords(clipCount(t))}, true};
}
AgentBenchRequest requestOf(std::type_identity<ColorMatch>, const Timeline& t)
{
    return {ColorMatch{QStringLiteral("clip-0"), storylineIDs(t)}, false};
}
AgentBenchRequest requestOf(std::type_identity<SmartReframe>, const Timeline& t)
{
    return {SmartReframe{storylineIDs(t), ReframeSubjectType::automatic}, false};
}
AgentBenchRequest requestOf(std::type_identity<AudioSpeechDuck>, const Timeline&)
{
    return {AudioSpeechDuck{-12, 0.25, 0.5}, true};
}
AgentBenchRequest requestOf(std::type_identity<SpeedRamp>, const Timeline&)
{
    return {SpeedRamp{QStringLiteral("clip-5"), {{0, 0.5, 2, SpeedRampEasing::easeIn}}}, true};
}
AgentBenchRequest requestOf(std::type_identity<SetSpeed>, const Timeline&)
{
    return {SetSpeed{{}, 1.5, true}, true};
}
AgentBenchRequest requestOf(std::type_identity<ExtractThumbnails>, const Timeline&)
{
    return {ExtractThumbnails{5}, false};
}
AgentBenchRequest requestOf(std::type_identity<SkyReplacement>, const Timeline&)
{
    return {SkyReplacement{QStringLiteral("clip-7"), QStringLiteral("dusk"), 0.5}, true};
}
AgentBenchRequest requestOf(std::type_identity<FreezeFrame>, const Timeline&)
{
    return {FreezeFrame{9000, 45}, true};
}
AgentBenchRequest requestOf(std::type_identity<SocialCutdown>, const Timeline&)
{
    return {SocialCutdown{{QStringLiteral("tiktok")}}, false};
}
AgentBenchRequest requestOf(std::type_identity<PortraitBlur>, const Timeline& t)
{
    return {PortraitBlur{storylineIDs(t), 20, BlurType::bokeh}, true};
}
AgentBenchRequest requestOf(std::type_identity<NormalizeAudio>, const Timeline&)
{
    return {NormalizeAudio{-14, -1}, false};
}
AgentBenchRequest requestOf(std::type_identity<AutoColorHarmonize>, const Timeline&)
{
    return {AutoColorHarmonize{}, true};
}
AgentBenchRequest requestOf(std::type_identity<Stabilize>, const Timeline&)
{
    return {Stabilize{{}, 0.6, true}, true};
}
AgentBenchRequest requestOf(std::type_identity<HighlightReel>, const Timeline&)
{
    return {HighlightReel{30, AIIntentHighlightStyle::balanced}, false};
}
AgentBenchRequest requestOf(std::type_identity<DenoiseAudio>, const Timeline& t)
{
    return {DenoiseAudio{storylineIDs(t), 0.5}, false};
}
AgentBenchRequest requestOf(std::type_identity<AutoLowerThirds>, const Timeline&)
{
    return {AutoLowerThirds{}, true};
}
AgentBenchRequest requestOf(std::type_identity<AddTitleMotion>, const Timeline&)
{
    return {AddTitleMotion{{}, 300}, true};
}
AgentBenchRequest requestOf(std::type_identity<ApplyStylePreset>, const Timeline&)
{
    return {ApplyStylePreset{QStringLiteral("cinematic")}, true};
}
AgentBenchRequest requestOf(std::type_identity<SetTransition>, const Timeline& t)
{
    // The last video clip: the one after it is a gap, which draws no transition.
    return {SetTransition{QStringLiteral("clip-%1").arg(clipCount(t) - 2), QStringLiteral("crossfade"), 12}, true};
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

Project agentBenchProject(qint64 clips)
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
        asset.filePath = QStringLiteral("/nonexistent/%1.mov").arg(i);
        p.mediaAssets.append(asset);
    }
    return p;
}

QList<TranscriptWord> agentBenchWords(qint64 clips)
{
    QList<TranscriptWord> list;
    const qint64 count = clips * kWordsPerTenClips / 10;
    const qint64 spacing = clips * kClipFrames / std::max<qint64>(count, 1);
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

AgentBenchRun runAgentBenchRequest(qsizetype kind, AgentSandbox& sandbox, qint64 clips, const char* callgrindDump)
{
    Project project = agentBenchProject(clips);
    // Every run starts from a saved project: its step's journal line is then the
    // same kind of line whatever ran before (a change line needs the state before).
    CrashSafeUndoLog::markSaved(project.id);
    CrashSafeUndoLog::flush();
    EditorStore store(std::move(project), sandbox.defaults.get());
    PerceptionGraph graph;
    graph.transcriptWords = agentBenchWords(clips);
    PerceptionSpeaker host;
    host.label = QStringLiteral("Host");
    host.segments = {{QStringLiteral("s"), 0, clips * kClipFrames, 1, std::nullopt}};
    graph.speakers = {host};
    store.analysis().setPerceptionGraph(graph, store.mutationCount());
    store.analysis().setTranscriptWords(graph.transcriptWords);
    AITimelineAgent agent(&store);
    agent.setLearningLog(nullptr, [] { return AILearningConsentState::notAsked; });
    const AgentBenchRequest request = agentBenchRequest(kind, *store.currentTimeline());
    AIEditIntent intent;
    intent.humanReadableName = agentBenchKindName(kind);
    intent.editType.payload = request.payload;
    intent.respectProtectedRegions = true;

    AgentBenchRun run;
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
    run.message = answered ? done.result().message : QStringLiteral("no answer");
    run.edited = answered && done.result().success && store.undoStack().size() == 1;
    if (!answered || (request.edits && !run.edited))
        run.error = QStringLiteral("%1 did not make its one step: %2").arg(intent.humanReadableName, run.message);
    return run;
}

} // namespace oryn::bench
