// The timeline agent's synchronous operations on a 2,000-clip timeline with
// 5,000 transcript words (200 of them fillers): the GUI thread's time for one
// intent from the call to its result, command, constraint pass, write-back and
// undo recording included. Goal: at most 50 ms each, 100 ms for filler removal.
// The same intents at 200, 2,000 and 20,000 clips: the cost grows linearly or
// better (instructions where the processor counts them, else CPU time).

#include "AI/Agent/AITimelineAgent.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "HeadlineSet.h"
#include "PerfCounters.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using namespace oryn;

constexpr qint64 kClips = 2'000;
constexpr qint64 kClipFrames = 90;
// Transcript words per clip (5,000 at 2,000 clips).
constexpr qint64 kWordsPerTenClips = 25;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

using bench::AgentSandbox;
using bench::Counts;
using bench::PerfCounters;

QList<TranscriptWord> words(qint64 clips = kClips)
{
    QList<TranscriptWord> list;
    const qint64 count = clips * kWordsPerTenClips / 10;
    const qint64 spacing = clips * kClipFrames / count;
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

Project project(qint64 clips = kClips)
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

struct Case {
    const char* name;
    std::function<AIEditType::Payload(const Timeline&)> payload;
    double goalMs = 50;
};

QList<QString> everyClipID(const Timeline& timeline)
{
    QList<QString> ids;
    for (const Clip& clip : timeline.primaryStoryline)
        ids.append(clip.id);
    return ids;
}

const QList<Case>& cases()
{
    using namespace AIEditKinds;
    static const QList<Case> list{
        {"remove silent pauses", [](const Timeline&) { return RemoveSilentPauses{30}; }},
        {"remove fillers",
         [](const Timeline& t) { return RemoveFillersFromTranscript{words(t.primaryStoryline.size())}; }, 100},
        {"trim to target", [](const Timeline& t) { return TrimToTargetDuration{t.durationFrames / 2}; }},
        {"resequence",
         [](const Timeline& t) {
             QList<QString> ids = everyClipID(t);
             std::reverse(ids.begin(), ids.end());
             return Resequence{ids};
         }},
        {"apply draft",
         [](const Timeline& t) {
             QList<Clip> draft = t.primaryStoryline.toList();
             for (Clip& clip : draft)
                 clip.timelineStartFrame = t.durationFrames - clip.timelineStartFrame; // the other way round
             return ApplyDraftTimeline{draft};
         }},
        {"insert b-roll",
         [](const Timeline& t) {
             return InsertBRoll{{QStringLiteral("asset-1")}, everyClipID(t)};
         }},
        {"generate captions", [](const Timeline& t) { return GenerateCaptions{words(t.primaryStoryline.size())}; }},
        {"speech duck",
         [](const Timeline&) {
             return AudioSpeechDuck{-12, 0.25, 0.5};
         }},
        {"speed ramp",
         [](const Timeline&) {
             return SpeedRamp{QStringLiteral("clip-5"), {{0, 0.5, 2, SpeedRampEasing::easeIn}}};
         }},
        {"set speed",
         [](const Timeline&) {
             return SetSpeed{{}, 1.5, true};
         }},
        {"sky replacement",
         [](const Timeline&) {
             return SkyReplacement{QStringLiteral("clip-7"), QStringLiteral("dusk"), 0.5};
         }},
        {"portrait blur",
         [](const Timeline& t) {
             return PortraitBlur{everyClipID(t), 20, BlurType::bokeh};
         }},
        {"freeze frame",
         [](const Timeline&) {
             return FreezeFrame{9000, 45};
         }},
        {"colour harmonise", [](const Timeline&) { return AutoColorHarmonize{}; }},
        {"stabilise",
         [](const Timeline&) {
             return Stabilize{{}, 0.6, true};
         }},
        {"lower thirds", [](const Timeline&) { return AutoLowerThirds{}; }},
        {"title card",
         [](const Timeline&) {
             return AddTitleMotion{{}, 300};
         }},
        {"style preset", [](const Timeline&) { return ApplyStylePreset{QStringLiteral("cinematic")}; }},
        {"set transition",
         [](const Timeline& t) {
             // The last video clip: the one after it is a gap, which draws no transition.
             return SetTransition{QStringLiteral("clip-%1").arg(t.primaryStoryline.size() - 2),
                                  QStringLiteral("crossfade"), 12};
         }},
    };
    return list;
}

// One intent applied to a fresh store of `clips` clips: the GUI thread's cost of
// the call, and what went wrong if it did not make its one step.
struct IntentRun {
    double wallMs = 0;
    double cpuMs = 0;
    Counts counts;
    QString error;
};

IntentRun runIntent(const Case& c, AgentSandbox& sandbox, qint64 clips)
{
    EditorStore store(project(clips), sandbox.defaults.get());
    PerceptionGraph graph;
    graph.transcriptWords = words(clips);
    PerceptionSpeaker host;
    host.label = QStringLiteral("Host");
    host.segments = {{QStringLiteral("s"), 0, clips * kClipFrames, 1, std::nullopt}};
    graph.speakers = {host};
    store.analysis().setPerceptionGraph(graph, store.mutationCount());
    store.analysis().setTranscriptWords(graph.transcriptWords);
    AITimelineAgent agent(&store);
    agent.setLearningLog(nullptr, [] { return AILearningConsentState::notAsked; });
    AIEditIntent intent;
    intent.humanReadableName = QString::fromLatin1(c.name);
    intent.editType.payload = c.payload(*store.currentTimeline());
    intent.respectProtectedRegions = true;

    IntentRun run;
    const PerfCounters counters = PerfCounters::thisThread();
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = threadCpuSeconds();
    const QFuture<AIEditResult> done = agent.applyIntent(intent);
    run.cpuMs = (threadCpuSeconds() - cpuStarted) * 1000;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    run.counts = counters.read();
    if (!done.isFinished() || !done.result().success || store.undoStack().size() != 1)
        run.error = QStringLiteral("%1 did not make its one step: %2")
                        .arg(QString::fromLatin1(c.name),
                             done.isFinished() ? done.result().message : QStringLiteral("not done"));
    return run;
}

void BM_AgentOperation(benchmark::State& state)
{
    const Case& c = cases().at(state.range(0));
    AgentSandbox sandbox;
    double wall = 0;
    double cpu = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const IntentRun run = runIntent(c, sandbox, kClips);
        cpu += run.cpuMs / 1000;
        wall += run.wallMs / 1000;
        ++runs;
        state.SetIterationTime(run.wallMs / 1000);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
    }
    const double wallMs = wall * 1000 / double(std::max<qint64>(runs, 1));
    const double cpuMs = cpu * 1000 / double(std::max<qint64>(runs, 1));
    state.counters["wall_ms"] = wallMs;
    state.counters["thread_cpu_ms"] = cpuMs;
    state.counters["goal_ms"] = c.goalMs;
    oryn::bench::judgeAtMost(QStringLiteral("Agent \"%1\" at 2,000 clips: GUI-thread ms per intent <= %2 ms")
                                 .arg(QString::fromLatin1(c.name))
                                 .arg(c.goalMs),
                             cpuMs, c.goalMs, QStringLiteral("ms (wall %1 ms)").arg(wallMs, 0, 'f', 2));
}

// Each intent at 200, 2,000 and 20,000 clips. Ten times the clips may cost at most
// ten times as much, with room for the larger working set's cache misses where
// the figure is CPU time (instructions do not feel them).
void BM_AgentIntentScaling(benchmark::State& state)
{
    const Case& c = cases().at(state.range(0));
    AgentSandbox sandbox;
    constexpr qint64 kSizes[] = {200, 2'000, 20'000};
    double cost[3] = {};
    bool instructions = true;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            // The cheapest of a few runs: a figure other work on the machine can
            // only make larger.
            double best = 0;
            for (int i = 0; i < oryn::bench::pick(3, 1); ++i) {
                const IntentRun run = runIntent(c, sandbox, kSizes[k]);
                if (!run.error.isEmpty()) {
                    state.SkipWithError(run.error.toStdString().c_str());
                    return;
                }
                instructions = instructions && run.counts.counted;
                const double figure = run.counts.counted ? run.counts.instructions : run.cpuMs;
                best = i == 0 ? figure : std::min(best, figure);
            }
            cost[k] = std::max(best, 1e-9);
        }
    }
    const double small = cost[1] / cost[0];
    const double large = cost[2] / cost[1];
    state.counters["ratio_2000_over_200"] = small;
    state.counters["ratio_20000_over_2000"] = large;
    const QString measure = instructions ? QStringLiteral("instructions") : QStringLiteral("thread CPU");
    const double limit = instructions ? 11 : 12.5;
    oryn::bench::judgeAtMost(QStringLiteral("Agent \"%1\" from 2,000 to 20,000 clips: %2 grows <= %3×")
                                 .arg(QString::fromLatin1(c.name), measure)
                                 .arg(limit),
                             large, limit, QStringLiteral("× (200 to 2,000: %1×)").arg(small, 0, 'f', 2));
}

// Beat sync, which the command bar calls directly: every cut slides onto a 128 bpm grid.
void BM_AgentBeatSync(benchmark::State& state)
{
    AgentSandbox sandbox;
    double cpu = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        EditorStore store(project(), sandbox.defaults.get());
        AITimelineAgent agent(&store);
        const QList<qint64> beats = agent.detectBeats(QString(), 128);
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = threadCpuSeconds();
        agent.applyBeatSync(QString(), beats);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        cpu += threadCpuSeconds() - cpuStarted;
        ++runs;
        if (store.undoStack().size() != 1) {
            state.SkipWithError("beat sync did not make its one step");
            return;
        }
    }
    const double cpuMs = cpu * 1000 / double(std::max<qint64>(runs, 1));
    state.counters["thread_cpu_ms"] = cpuMs;
    oryn::bench::judgeAtMost(QStringLiteral("Agent beat sync at 2,000 clips: GUI-thread ms <= 50 ms"), cpuMs, 50,
                             QStringLiteral("ms"));
}
BENCHMARK(BM_AgentBeatSync)->UseManualTime()->Iterations(oryn::bench::pick(5, 1))->Unit(benchmark::kMillisecond);

void agentArgs(benchmark::internal::Benchmark* b)
{
    for (qsizetype i = 0; i < cases().size(); ++i)
        b->Arg(i);
}
BENCHMARK(BM_AgentOperation)
    ->Apply(agentArgs)
    ->UseManualTime()
    ->Iterations(oryn::bench::pick(5, 1))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentIntentScaling)->Apply(agentArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
[[maybe_unused]] const bool agentIntentScalingIsHeadline = oryn::bench::headline({"BM_AgentIntentScaling"});

} // namespace
