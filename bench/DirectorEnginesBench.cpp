// The director's shot engines on a 3,000-shot, two-hour cut, each run on the GUI
// thread under 30 ms: audience ghosts, narrative, emotional arc, energy budget. No
// outside program does this work, so the goals are absolute.

#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "BenchHarness.h"
#include "Core/Models/PerceptionGraph.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

using namespace oryn;

/// Shots of varied length and measure over two hours at 30 fps, a tension score every 10 s.
PerceptionGraph directorGraph(int shotCount)
{
    constexpr qint64 kFrames = 2 * 3600 * 30;
    PerceptionGraph graph;
    const qint64 step = kFrames / shotCount;
    for (int i = 0; i < shotCount; ++i) {
        PerceptionShot shot;
        shot.startFrame = qint64(i) * step;
        shot.endFrame = shot.startFrame + step - (i % 5);
        shot.motionLevel = double((i * 3) % 11) / 10;
        shot.subjectDensity = double((i * 7) % 11) / 10;
        shot.confidence = double(i % 4) / 3;
        shot.audioPresent = i % 4 != 1;
        shot.audioRMS = -12 - double((i * 5) % 40);
        shot.luminanceBand = LuminanceBand((i * 2) % 5);
        shot.lipSyncFlag = PerceptionLipSyncFlag((i * 3) % 4);
        shot.dominantWarmth = double(i % 9) / 10 - 0.4;
        graph.shots.append(shot);
    }
    for (qint64 start = 0; start < kFrames; start += 300) {
        PerceptionTensionScore score;
        score.startFrame = start;
        score.endFrame = start + 300;
        score.tension = double((start / 300 * 13) % 100) / 100;
        graph.tensionCurve.scores.append(score);
    }
    return graph;
}

struct DirectorRun {
    const char* name;
    std::function<void(const PerceptionGraph&)> run;
};

const QList<DirectorRun>& directorRuns()
{
    static AudienceGhostCursorEngine ghosts;
    static NarrativeIntelligenceEngine narrative;
    static EmotionalArcComposer arc;
    static EnergyBudgetSystem energy;
    static const QList<DirectorRun> runs{
        {"audience ghosts", [](const PerceptionGraph& g) { ghosts.computeGhostCursors(g, 30); }},
        {"narrative", [](const PerceptionGraph& g) { narrative.analyzeNarrative(g, 30); }},
        {"emotional arc", [](const PerceptionGraph& g) { arc.analyzeAgainstTarget(g, 30); }},
        {"energy budget", [](const PerceptionGraph& g) { energy.analyzeCompliance(g, 30); }},
    };
    return runs;
}

void BM_DirectorEngine(benchmark::State& state)
{
    const DirectorRun& run = directorRuns()[state.range(0)];
    const int shots = oryn::bench::pick(3000, 300);
    const PerceptionGraph graph = directorGraph(shots);
    double total = 0;
    qint64 n = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        run.run(graph);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++n;
    }
    const double meanMs = total * 1000 / double(std::max<qint64>(n, 1));
    state.counters["mean_ms"] = meanMs;
    state.SetLabel(run.name);
    oryn::bench::judgeAtMost(
        QStringLiteral("Director %1 on %2 shots over two hours: ms <= 30").arg(QLatin1String(run.name)).arg(shots),
        meanMs, 30.0, QStringLiteral("ms"));
}

void directorArgs(benchmark::internal::Benchmark* b)
{
    for (qsizetype i = 0; i < directorRuns().size(); ++i)
        b->Arg(int(i));
}
BENCHMARK(BM_DirectorEngine)->Apply(directorArgs)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

} // namespace
