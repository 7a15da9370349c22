// A production run over a 1,000-clip timeline with the real timeline agent: the
// eighteen stages of a documentary plan in Full Auto mode, with a probe of the GUI
// thread between event-loop turns (goal: no turn over 16 ms of its own CPU), and
// the transition design stage alone, one intent per clip (goal: at most 2 s).

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionStageBodies.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "DirectorGraph.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "StallProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace oryn;

using bench::directorProject;

// Runs a documentary production from start to finish and measures how long it holds up the GUI
// thread. The director steps through its plan while this thread turns the event loop, so the probe
// sees the gaps between turns. A production that doesn't end makes the benchmark report an error
// before any figure is printed or judged.
void DocumentaryProductionOverAThousandClips(benchmark::State& state)
{
    const qint64 clips = bench::pick<qint64>(1'000, 20);
    bench::AgentSandbox sandbox;
    for (auto _ : state) {
        // Built anew in each iteration, so a run starts from an unedited project and an undo stack
        // that holds no steps of an earlier run.
        EditorStore store(directorProject(clips), sandbox.defaults.get());
        AIDirector director(ProductionStageRunner(ProductionStageBodies::all()));
        director.setActivePlan(ProductionPlan::fresh(QStringLiteral("BENCH"), ProductionStyle::documentary,
                                                     TargetPlatform::youtube, InterventionMode::fullAuto, 600));
        bench::StallProbe probe;
        QElapsedTimer wall;
        wall.start();
        // Started before the production, so that work done inside the startProduction call itself
        // counts as a gap too.
        probe.start();
        director.startProduction(store);
        // Both conditions are needed: a director that is no longer running may still have a stage
        // in flight, and the store and director are locals that this stage may still use.
        const bool ended =
            bench::turnEventLoopUntil([&] { return !director.isRunning() && !director.isStageInFlight(); });
        probe.stop();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        if (!ended) {
            state.SkipWithError("the production did not end");
            return;
        }
        // A failed stage counts as run, so 18 of 18 says that every stage was tried, not that each
        // succeeded.
        int ran = 0;
        for (const ProductionStage& stage : director.activePlan()->stages)
            ran += stage.state == StageState::complete || stage.state == StageState::failed ? 1 : 0;
        std::printf("   %d of 18 stages ran in %.2f s; %lld undo steps; longest GUI-thread gap %.1f ms (wall), "
                    "%.1f ms (CPU)\n",
                    ran, seconds, qlonglong(store.undoStack().size()), probe.longestMs(), probe.longestCpuMs());
        if (!bench::smoke())
            bench::judgeAtMost(
                QStringLiteral("Documentary production, 1,000 clips: longest GUI-thread CPU per turn <= 16 ms"),
                probe.longestCpuMs(), bench::kStallFrameMs, QStringLiteral("ms"));
    }
}
// With manual time the reported figure is the one given to SetIterationTime, which leaves out
// building the project and the director.
BENCHMARK(DocumentaryProductionOverAThousandClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Drives a single stage through the runner without a director, and accepts the timing only if the
// stage changed as many items as there are clips.
void TransitionDesignOverAThousandClips(benchmark::State& state)
{
    const qint64 clips = bench::pick<qint64>(1'000, 20);
    bench::AgentSandbox sandbox;
    for (auto _ : state) {
        EditorStore store(directorProject(clips), sandbox.defaults.get());
        AITimelineAgent agent(&store);
        agent.setLearningLog(nullptr, [] { return AILearningConsentState::notAsked; });
        ProductionStageRunner runner(ProductionStageBodies::all());
        const ProductionPlan plan = ProductionPlan::fresh(QStringLiteral("BENCH"), ProductionStyle::cinematic,
                                                          TargetPlatform::youtube, InterventionMode::fullAuto, {});
        // Starts after the store, agent and plan exist, so only the stage and the event-loop turns
        // it needs are measured.
        const bench::CpuStopwatch clock;
        QFuture<StageOutcome> done = runner.runStage(QStringLiteral("transitionDesign"), plan, store, agent);
        const bool ended = bench::turnEventLoopUntil([&] { return done.isFinished(); });
        const double seconds = clock.wallSeconds();
        const double cpuSeconds = clock.cpuSeconds();
        state.SetIterationTime(seconds);
        // The order matters: result() would block on an unfinished future and needs at least one
        // result, and the outcome must hold a value before its count is read. With 1,000 clips,
        // 999 changes is a failure.
        if (!ended || done.resultCount() == 0 || !done.result() || done.result()->changesApplied != clips) {
            state.SkipWithError("the transitions were not all set");
            return;
        }
        std::printf("   %lld transitions in %.2f s of CPU (%.2f s wall)\n", qlonglong(clips), cpuSeconds, seconds);
        // Only CPU time decides: 1.5 s of CPU in 3 s of wall time meets the goal. The 20 clips of
        // a smoke run are not judged.
        if (!bench::smoke())
            bench::judgeAtMost(QStringLiteral("Transition design, 1,000 clips: CPU <= 2 s"), cpuSeconds, 2.0,
                               QStringLiteral("s of CPU (wall %1 s)").arg(seconds, 0, 'f', 2));
    }
}
BENCHMARK(TransitionDesignOverAThousandClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
