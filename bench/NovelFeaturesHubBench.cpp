// The "Novel Features" hub over a two-hour cut of 3,000 shots and 3,000 clips: each
// feature run from its detail's Run button on the session's store, and the detail
// redrawn with the engine's results, with the GUI thread's longest turn under a
// display frame (16 ms of its own CPU, painting aside). The analyses run on workers
// over copies of their engines; the GUI thread publishes and draws. No outside
// program does this work, so the goal is absolute.

#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/CollaborativeAIDirectionEngine.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/VersionArchaeologyEngine.h"
#include "AgentSandbox.h"
#include "BenchHarness.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "DirectorGraph.h"
#include "StallProbe.h"
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace oryn;
using F = NovelFeatureID;

const QString kHubGoal =
    QStringLiteral("Novel Features hub runs, 3,000 shots: longest GUI-thread CPU per turn <= 16 ms");

void NovelFeaturesHubRunsOnALongCut(benchmark::State& state)
{
    const int shots = bench::pick(3000, 200);
    bench::AgentSandbox sandbox;
    EditorStore store(bench::directorProject(shots), sandbox.defaults.get());
    store.analysis().setPerceptionGraph(bench::directorGraph(shots));

    EmotionalArcComposer emotional;
    AudienceGhostCursorEngine ghosts;
    EditLikeThisVideoEngine editLike;
    PredictiveRetentionOptimizer retention;
    NarrativeIntelligenceEngine narrative;
    CreatorFingerprintProtection fingerprint;
    EnergyBudgetSystem energy;
    MultiLanguageLocalizationEngine localization;
    VersionArchaeologyEngine versions;
    CollaborativeAIDirectionEngine collaborative;
    localization.setSelectedLanguages(
        {{QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("Deutsch"), ScriptSystem::latin, 220, 1.3},
         {QStringLiteral("es"), QStringLiteral("Spanish"), QStringLiteral("Español"), ScriptSystem::latin, 240, 1.2},
         {QStringLiteral("ja"), QStringLiteral("Japanese"), QStringLiteral("日本語"), ScriptSystem::cjk, 400, 0.6}});
    NovelFeaturesStore hub(NovelFeatureEngines{&emotional, &ghosts, &editLike, &retention, &narrative, &fingerprint,
                                               &energy, &localization, &versions, &collaborative});
    ORYNNovelFeaturesPanel panel(hub, &store);
    panel.resize(460, 560);
    panel.show();
    bench::turnEventLoopFor(50);

    const F features[] = {F::emotionalArc,       F::ghostCursor,        F::retentionOptimizer,
                          F::narrativeIntel,     F::energyBudget,       F::localization,
                          F::versionArchaeology, F::versionArchaeology, F::collaborativeAI};
    double longestCpu = 0;
    double longestWall = 0;
    for (auto _ : state) {
        for (F feature : features) {
            hub.setSelectedFeature(feature);
            bench::turnEventLoopFor(30);
            bench::StallProbe probe;
            probe.start();
            QTimer::singleShot(0, &panel, [&panel, feature] { panel.model().run(feature); });
            bench::turnEventLoopFor(60);
            // Work on a worker that outlasts the turns above is waited for: its answer
            // is judged below.
            bench::turnEventLoopUntil([&hub] { return !hub.isProcessing(); });
            probe.stop();
            // A feature that was refused, failed or had not finished in its turns ran
            // none of its work: its turns measured nothing.
            if (hub.isProcessing() || hub.statusTone() != NovelFeaturesStore::StatusTone::success) {
                bench::failOnRefusal(
                    state, kHubGoal,
                    QStringLiteral("%1 did not finish its run: %2")
                        .arg(rawValue(feature),
                             hub.isProcessing() ? QStringLiteral("still running") : hub.statusMessage()));
                return;
            }
            std::printf("   %-20s longest GUI turn %.1f ms (wall), %.1f ms (CPU, painting aside) — %s\n",
                        qPrintable(rawValue(feature)), probe.longestMs(), probe.longestCpuMs(),
                        qPrintable(hub.statusMessage()));
            longestCpu = std::max(longestCpu, probe.longestCpuMs());
            longestWall = std::max(longestWall, probe.longestMs());
        }
    }
    state.counters["longest_cpu_ms"] = longestCpu;
    state.counters["longest_wall_ms"] = longestWall;
    if (!bench::smoke())
        bench::judgeAtMost(kHubGoal, longestCpu, bench::kStallFrameMs, QStringLiteral("ms"));
}
BENCHMARK(NovelFeaturesHubRunsOnALongCut)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
