// The feature commands on an analysed 2,000-clip timeline (a shot per clip, a
// scene every ten clips, 5,000 words, a beat a second): the GUI thread's time for
// one "phase4 <id>" command from the call to its result, undo recording included,
// goal at most 50 ms each; and the run of all of them, which must hand the event
// loop back between features (longest stretch of GUI-thread work at most 100 ms).
// No outside program does this work, so the goals are absolute.

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/Phase4Features.h"
#include "AgentIntentCatalogue.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "StallProbe.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace oryn;

constexpr qint64 kClipFrames = 90;

qint64 clipCount()
{
    return bench::pick<qint64>(2'000, 200);
}

Project analysedProject()
{
    const qint64 clips = clipCount();
    Timeline timeline;
    timeline.id = QStringLiteral("T");
    timeline.frameRate = 30;
    // A magnetic storyline: clips end to end, every twentieth a gap, a few too short.
    qint64 cursor = 0;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.type = i % 20 == 19 ? NLEClipType::gap : NLEClipType::video;
        if (clip.type != NLEClipType::gap)
            clip.assetId = QStringLiteral("asset-%1").arg(i % 40);
        clip.timelineStartFrame = cursor;
        clip.durationFrames = i % 50 == 7 ? 10 : kClipFrames;
        clip.sourceOutFrame = clip.durationFrames;
        cursor += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = cursor;
    Project p;
    p.id = QStringLiteral("BENCH");
    p.timelines.append(timeline);
    // The agent benchmarks' media: the features that look at pictures or listen to
    // sound (colour match, reframing, the audio chain) find them there.
    static const bench::AgentBenchMedia media = bench::agentBenchMedia(bench::fixtures());
    for (int i = 0; i < 40; ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("asset-%1").arg(i);
        asset.filePath = QStringLiteral("/nonexistent/%1.mov").arg(i);
        asset.hasAudio = i % 9 != 0;
        if (i == 0 && !media.face.isEmpty())
            asset.filePath = media.face;
        else if (!media.empty())
            asset.filePath = media.clips.at(i % media.clips.size());
        p.mediaAssets.append(asset);
    }
    return p;
}

PerceptionGraph graphOf(const Timeline& timeline)
{
    PerceptionGraph graph;
    graph.projectID = QStringLiteral("BENCH");
    graph.timelineID = timeline.id;
    for (const Clip& clip : timeline.primaryStoryline) {
        PerceptionShot shot;
        shot.id = clip.id;
        shot.startFrame = clip.timelineStartFrame;
        shot.endFrame = clip.timelineStartFrame + clip.durationFrames;
        shot.confidence = double(clip.timelineStartFrame % 11) / 10;
        shot.audioPresent = clip.timelineStartFrame % 7 != 0;
        shot.audioRMS = -10 - double(clip.timelineStartFrame % 40);
        shot.dominantWarmth = double(clip.timelineStartFrame % 9) / 10 - 0.4;
        shot.tags = {clip.timelineStartFrame % 3 ? QStringLiteral("indoor") : QStringLiteral("outdoor")};
        graph.shots.append(shot);
    }
    const qint64 length = timeline.durationFrames;
    for (qint64 start = 0; start < length; start += 10 * kClipFrames + 45) {
        PerceptionScene scene;
        scene.id = QStringLiteral("scene-%1").arg(start);
        scene.startFrame = start;
        scene.endFrame = start + 10 * kClipFrames;
        graph.scenes.append(scene);
    }
    const qint64 words = clipCount() * 5 / 2;
    for (qint64 i = 0; i < words; ++i) {
        TranscriptWord word;
        word.id = QStringLiteral("w%1").arg(i);
        word.word = i % 25 == 0 ? QStringLiteral("um") : QStringLiteral("word");
        word.startFrame = i * length / words + 3;
        word.endFrame = word.startFrame + (i % 40 == 0 ? 2 : 30);
        graph.transcriptWords.append(word);
    }
    for (qint64 frame = 15; frame < length; frame += 30) {
        PerceptionBeat beat;
        beat.frame = frame;
        graph.beats.append(beat);
    }
    graph.quality = {0.6, 0.25, 0.5, 0.8, {}};
    return graph;
}

double threadCpuMs()
{
    return double(bench::threadCpuNs()) / 1e6;
}

/// A store with the analysed project and an agent on it.
struct AnalysedStore {
    EditorStore store;
    AITimelineAgent agent;
    explicit AnalysedStore(UserDefaults* defaults)
        : store(analysedProject(), defaults)
        , agent(&store)
    {
        store.analysis().setPerceptionGraph(graphOf(*store.currentTimeline()), store.mutationCount());
        agent.setLearningLog(nullptr, [] { return AILearningConsentState::notAsked; });
    }
    QFuture<AIEditResult> say(const QString& command)
    {
        AIEditIntent intent;
        intent.humanReadableName = command;
        intent.naturalLanguageQuery = command;
        intent.editType.payload = AIEditKinds::NaturalLanguage{command};
        return agent.applyIntent(intent);
    }
};

void BM_Phase4Feature(benchmark::State& state)
{
    const Phase4Feature& feature = Phase4Features::runList()[size_t(state.range(0))];
    const QString id = QString::fromLatin1(feature.id);
    bench::AgentSandbox sandbox;
    double cpu = 0;
    double wall = 0;
    qint64 runs = 0;
    QString failure;
    // Once first, untimed: the first call of each library function in the process
    // binds it (some 20 ms of the dynamic linker's), which no later command pays.
    {
        AnalysedStore warm(sandbox.defaults.get());
        if (!bench::awaitFuture(warm.say(QStringLiteral("phase4 ") + id))) {
            state.SkipWithError("the command gave no answer");
            return;
        }
    }
    for (auto _ : state) {
        AnalysedStore analysed(sandbox.defaults.get());
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = threadCpuMs();
        QFuture<AIEditResult> done = analysed.say(QStringLiteral("phase4 ") + id);
        // Awaited without a timer: see bench::awaitFuture.
        if (!bench::awaitFuture(done)) {
            state.SkipWithError("the command gave no answer");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        cpu += threadCpuMs() - cpuStarted;
        wall += seconds * 1000;
        ++runs;
        state.SetIterationTime(seconds);
        // A refusal (or an empty answer) is not the feature's work: it measures nothing.
        if (done.result().message.isEmpty())
            failure = QStringLiteral("no answer");
        else if (!done.result().success)
            failure = QStringLiteral("refused: ") + done.result().message;
    }
    const QString goal = QStringLiteral("Feature \"%1\" at %2 clips: GUI-thread ms <= 50 ms").arg(id).arg(clipCount());
    if (!failure.isEmpty()) {
        bench::failOnRefusal(state, goal, failure);
        return;
    }
    const double cpuMs = cpu / double(std::max<qint64>(runs, 1));
    const double wallMs = wall / double(std::max<qint64>(runs, 1));
    state.counters["thread_cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    bench::judgeAtMost(goal, cpuMs, 50, QStringLiteral("ms (wall %1 ms)").arg(wallMs, 0, 'f', 2));
}

void featureArgs(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < Phase4Features::runList().size(); ++i)
        b->Arg(qint64(i));
}
BENCHMARK(BM_Phase4Feature)
    ->Apply(featureArgs)
    ->UseManualTime()
    ->Iterations(bench::pick(3, 1))
    ->Unit(benchmark::kMillisecond);

void BM_Phase4RunAll(benchmark::State& state)
{
    bench::AgentSandbox sandbox;
    double longestCpu = 0;
    double longestWall = 0;
    bool ok = true;
    for (auto _ : state) {
        AnalysedStore analysed(sandbox.defaults.get());
        bench::StallProbe probe;
        probe.start();
        const auto started = std::chrono::steady_clock::now();
        QFuture<AIEditResult> done = analysed.say(QStringLiteral("phase4 all features"));
        bench::turnEventLoopUntil([&] { return done.isFinished(); });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        probe.stop();
        longestCpu = std::max(longestCpu, probe.longestCpuMs());
        longestWall = std::max(longestWall, probe.longestMs());
        ok = ok && done.result().success && analysed.store.undoStack().size() > 1;
    }
    if (!ok) {
        state.SkipWithError("the run of all features did not make its steps");
        return;
    }
    state.counters["longest_cpu_ms"] = longestCpu;
    state.counters["longest_wall_ms"] = longestWall;
    bench::judgeAtMost(
        QStringLiteral("All features at %1 clips: longest GUI-thread work between event-loop turns <= 100 ms")
            .arg(clipCount()),
        longestCpu, 100, QStringLiteral("ms (wall %1 ms)").arg(longestWall, 0, 'f', 2));
}
BENCHMARK(BM_Phase4RunAll)->UseManualTime()->Iterations(bench::pick(2, 1))->Unit(benchmark::kMillisecond);

} // namespace
