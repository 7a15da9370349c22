// The timeline agent's operations on a 2,000-clip timeline with 5,000 transcript
// words (200 of them fillers), every kind of its catalogue: the GUI thread's time
// for one intent from the call to its answer, command, constraint pass, write-back
// and undo recording included. Goal: at most 50 ms each, 100 ms for filler removal.
// The same at 200, 2,000 and 20,000 clips: AgentIntentScalingBench.cpp.

#include "AI/Agent/AITimelineAgent.h"
#include "AgentIntentCatalogue.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using namespace oryn;

constexpr qint64 kClips = 2'000;
// A smoke run shows that every kind still runs to its answer, on a tenth of the clips.
constexpr qint64 kSmokeClips = 200;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

using bench::AgentSandbox;

QString operationGoal(const QString& kind, double goalMs)
{
    return QStringLiteral("Agent \"%1\" at 2,000 clips: GUI-thread ms per intent <= %2 ms").arg(kind).arg(goalMs);
}

// Every kind of edit the agent takes (its catalogue), at 2,000 clips.
void BM_AgentOperation(benchmark::State& state)
{
    const qsizetype kind = state.range(0);
    const QString name = bench::agentBenchKindName(kind);
    AgentSandbox sandbox;
    const bench::AgentBenchMedia media = bench::agentBenchMedia(bench::fixtures());
    double goalMs = 50;
    double wall = 0;
    double cpu = 0;
    qint64 runs = 0;
    QString answer;
    for (auto _ : state) {
        const bench::AgentBenchRun run =
            bench::runAgentBenchRequest(kind, sandbox, bench::pick(kClips, kSmokeClips), media);
        goalMs = bench::agentBenchRequest(kind, Timeline{}).goalMs;
        cpu += run.cpuMs / 1000;
        wall += run.wallMs / 1000;
        ++runs;
        state.SetIterationTime(run.wallMs / 1000);
        if (!run.error.isEmpty()) {
            bench::failOnRefusal(state, operationGoal(name, goalMs), run.error);
            return;
        }
        answer = bench::agentBenchAnswerText(run);
    }
    const double wallMs = wall * 1000 / double(std::max<qint64>(runs, 1));
    const double cpuMs = cpu * 1000 / double(std::max<qint64>(runs, 1));
    state.counters["wall_ms"] = wallMs;
    state.counters["thread_cpu_ms"] = cpuMs;
    state.counters["goal_ms"] = goalMs;
    state.SetLabel(name.toStdString() + " (" + answer.left(80).toStdString() + ")");
    oryn::bench::judgeAtMost(operationGoal(name, goalMs), cpuMs, goalMs,
                             QStringLiteral("ms (wall %1 ms)").arg(wallMs, 0, 'f', 2));
}

// Beat sync, which the command bar calls directly: every cut slides onto a 128 bpm grid.
void BM_AgentBeatSync(benchmark::State& state)
{
    AgentSandbox sandbox;
    double cpu = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        EditorStore store(bench::agentBenchProject(kClips), sandbox.defaults.get());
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
    for (qsizetype i = 0; i < bench::agentBenchKindCount(); ++i)
        b->Arg(i);
}
BENCHMARK(BM_AgentOperation)
    ->Apply(agentArgs)
    ->UseManualTime()
    ->Iterations(oryn::bench::pick(5, 1))
    ->Unit(benchmark::kMillisecond);

} // namespace
