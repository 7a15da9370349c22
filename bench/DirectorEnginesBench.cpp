// The director's shot engines on a 3,000-shot, two-hour cut, each run on the GUI
// thread under 30 ms: audience ghosts, narrative, emotional arc, energy budget,
// retention repairs, localisation and the brand guard's graph measures; the version
// diff of two 5,000-clip (and 50,000-clip) snapshots under 20 ms; and the brand check
// of a ten-minute timeline on a worker under 5 s with the GUI thread never held over
// a frame. No outside program does this work, so the goals are absolute.

#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/BrandMeasurement.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/TimelineDiff.h"
#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "DirectorGraph.h"
#include "StallProbe.h"
#include "ThreadCpu.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

using namespace oryn;

using bench::directorGraph;

struct DirectorRun {
    const char* name;
    std::function<void(const PerceptionGraph&)> run;
    /// After a run: why it did not do its work (the engine's error, or nothing
    /// found on the graph); empty when it did.
    std::function<QString()> missed = [] { return QString(); };
};

/// `error` when there is one, else `why` when `found` does not hold.
QString missedWhy(const QString& error, bool found, const char* why)
{
    return !error.isEmpty() ? error : found ? QString() : QString::fromLatin1(why);
}

const QList<DirectorRun>& directorRuns()
{
    static AudienceGhostCursorEngine ghosts;
    static NarrativeIntelligenceEngine narrative;
    static EmotionalArcComposer arc;
    static EnergyBudgetSystem energy;
    static PredictiveRetentionOptimizer retention;
    static MultiLanguageLocalizationEngine localization;
    localization.setSelectedLanguages(
        {{QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("Deutsch"), ScriptSystem::latin, 220, 1.3},
         {QStringLiteral("ar"), QStringLiteral("Arabic"), QStringLiteral("العربية"), ScriptSystem::arabic, 180, 1.2}});
    static const QList<DirectorRun> runs{
        {"audience ghosts", [](const PerceptionGraph& g) { ghosts.computeGhostCursors(g, 30); },
         [] { return missedWhy(ghosts.lastError(), !ghosts.retentionCurve().isEmpty(), "no retention curve"); }},
        {"narrative", [](const PerceptionGraph& g) { narrative.analyzeNarrative(g, 30); },
         [] { return missedWhy(narrative.lastError(), !narrative.segments().isEmpty(), "no narrative segment"); }},
        {"emotional arc", [](const PerceptionGraph& g) { arc.analyzeAgainstTarget(g, 30); },
         [] { return missedWhy({}, !arc.currentReadings().isEmpty(), "no emotional reading"); }},
        {"energy budget", [](const PerceptionGraph& g) { energy.analyzeCompliance(g, 30); },
         [] { return missedWhy(energy.lastError(), energy.complianceReport().has_value(), "no compliance report"); }},
        {"retention", [](const PerceptionGraph& g) { retention.analyzeAndProposeFixes(g, 30, std::nullopt); },
         [] { return missedWhy({}, !retention.risks().isEmpty(), "no retention risk found"); }},
        {"localization",
         [](const PerceptionGraph& g) {
             localization.generateVariants(g, 30, MultiLanguageLocalizationEngine::english(),
                                           {QStringLiteral("youtube"), QStringLiteral("shorts")});
         },
         [] { return missedWhy(localization.lastError(), !localization.variants().isEmpty(), "no variant"); }},
        {"brand graph measures",
         [](const PerceptionGraph& g) {
             benchmark::DoNotOptimize(BrandMeasurement::fromGraph(g, 30, -40));
             benchmark::DoNotOptimize(BrandMeasurement::planFor(g, 30));
         }},
    };
    return runs;
}

void BM_DirectorEngine(benchmark::State& state)
{
    const DirectorRun& run = directorRuns()[state.range(0)];
    const int shots = oryn::bench::pick(3000, 300);
    const PerceptionGraph graph = directorGraph(shots);
    const QString goal =
        QStringLiteral("Director %1 on %2 shots over two hours: ms <= 30").arg(QLatin1String(run.name)).arg(shots);
    // Once first: a run that ends without its analysis measures an early return.
    run.run(graph);
    if (const QString why = run.missed(); !why.isEmpty()) {
        oryn::bench::failOnRefusal(state, goal, QStringLiteral("the %1 ran none of its work: %2").arg(run.name, why));
        return;
    }
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] { run.run(graph); });
    state.SetLabel(run.name);
    oryn::bench::judgeAtMost(goal, mean.cpuMs, 30.0, oryn::bench::cpuMsBesideWall(mean.wallMs));
}

void directorArgs(benchmark::internal::Benchmark* b)
{
    for (qsizetype i = 0; i < directorRuns().size(); ++i)
        b->Arg(int(i));
}
BENCHMARK(BM_DirectorEngine)->Apply(directorArgs)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

/// A cut of `count` clips with two effects each, and the same cut after an editing
/// pass: every tenth clip moved, every seventh trimmed, every fifth regraded, a few
/// added and removed. `captureMs`, when given, receives how long the second
/// capture took.
std::pair<TimelineSnapshot, TimelineSnapshot> diffPair(int count, double* captureMs = nullptr)
{
    Timeline before;
    for (int i = 0; i < count; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 40);
        clip.timelineStartFrame = qint64(i) * 60;
        clip.durationFrames = 60;
        clip.sourceOutFrame = 60;
        clip.layerIndex = i % 9 == 0 ? -1 : 0;
        clip.editDetails().effects = {
            Effect{QStringLiteral("grade-%1").arg(i),
                   EffectTypeName::colorGrade,
                   true,
                   {{QStringLiteral("exposure"), 0.25}, {QStringLiteral("look"), QStringLiteral("warm")}},
                   {}},
            Effect{QStringLiteral("eq-%1").arg(i), EffectTypeName::audioEq, true, {{QStringLiteral("gain"), 3}}, {}}};
        (clip.layerIndex == 0 ? before.primaryStoryline : before.connectedClips).append(clip);
    }
    Timeline after = before;
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i) {
        Clip& clip = after.primaryStoryline[i];
        if (i % 10 == 0)
            clip.timelineStartFrame += 12;
        if (i % 7 == 0)
            clip.durationFrames -= 6;
        if (i % 5 == 0)
            clip.editDetails().effects[0].parameters.insert(QStringLiteral("exposure"), 0.5);
    }
    for (int i = 0; i < count / 100; ++i) {
        after.primaryStoryline.removeAt(0);
        Clip added;
        added.id = QStringLiteral("new-%1").arg(i);
        added.timelineStartFrame = qint64(count + i) * 60;
        added.durationFrames = 60;
        after.primaryStoryline.append(added);
    }
    TimelineSnapshot first = TimelineSnapshot::capture(before, QStringLiteral("Snapshot 1"), 1, std::nullopt);
    const auto started = std::chrono::steady_clock::now();
    TimelineSnapshot second = TimelineSnapshot::capture(after, QStringLiteral("Snapshot 2"), 2, std::nullopt);
    if (captureMs)
        *captureMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return {std::move(first), std::move(second)};
}

void BM_VersionDiff(benchmark::State& state)
{
    const int clips = oryn::bench::pick(int(state.range(0)), 500);
    double captureMs = 0;
    const auto [older, newer] = diffPair(clips, &captureMs);
    qsizetype changes = 0;
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(state, [&] {
        const TimelineDiff diff = TimelineDiff::between(older, newer);
        changes = diff.clipChanges.size() + diff.effectChanges.size();
    });
    state.counters["changes"] = double(changes);
    // Not part of the goal, but the same GUI-thread turn: the capture before the diff.
    state.counters["capture_ms"] = captureMs;
    oryn::bench::judgeAtMost(QStringLiteral("Version diff of two %1-clip snapshots: ms <= 20").arg(clips), mean.cpuMs,
                             20.0, oryn::bench::cpuMsBesideWall(mean.wallMs));
}
BENCHMARK(BM_VersionDiff)->Arg(5000)->Arg(50000)->UseManualTime()->MinTime(oryn::bench::minTime(1.0));

/// The brand check of a ten-minute cut of five two-minute camera clips, 200 shots:
/// on a worker, with the GUI thread's event loop turning meanwhile.
void BM_BrandCheck(benchmark::State& state)
{
    // A smoke run checks ten seconds of small pictures: the same metrics over less.
    const int seconds = oryn::bench::pick(120, 2);
    const QSize size = oryn::bench::pick(QSize(1280, 720), QSize(640, 360));
    const QStringList files = oryn::bench::cameraClips(5, seconds, size.width(), size.height());
    Timeline timeline;
    QHash<QString, MediaAsset> assets;
    for (qsizetype i = 0; i < files.size(); ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("cam%1").arg(i);
        asset.filePath = files[i];
        asset.name = asset.id;
        asset.hasAudio = true;
        assets.insert(asset.id, asset);
        Clip clip;
        clip.id = asset.id;
        clip.assetId = asset.id;
        clip.timelineStartFrame = i * seconds * 30;
        clip.durationFrames = seconds * 30;
        clip.sourceOutFrame = clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    PerceptionGraph graph;
    const qint64 frames = qint64(files.size()) * seconds * 30;
    for (qint64 i = 0; i < 200; ++i) {
        PerceptionShot shot;
        shot.startFrame = i * frames / 200;
        shot.endFrame = (i + 1) * frames / 200;
        shot.audioPresent = true;
        shot.audioRMS = -20;
        graph.shots.append(shot);
    }
    ChannelStyleProfile profile;
    profile.avgCutLengthSecs = 3;
    CreatorFingerprintProtection guard;
    double total = 0;
    double totalCpu = 0;
    double longestStall = 0;
    double longestTurnCpu = 0;
    qint64 n = 0;
    for (auto _ : state) {
        oryn::bench::StallProbe probe;
        QEventLoop loop;
        QObject::connect(&guard, &CreatorFingerprintProtection::checkFinished, &loop, &QEventLoop::quit);
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = oryn::bench::cpuSecondsSoFar();
        const qint64 guiCpuStarted = oryn::bench::threadCpuNs();
        probe.start();
        guard.check(graph, timeline, profile, assets);
        if (guard.isChecking())
            loop.exec();
        probe.stop();
        // The workers' CPU: the process's less the GUI thread's, which spins for the probe.
        totalCpu +=
            oryn::bench::cpuSecondsSoFar() - cpuStarted - double(oryn::bench::threadCpuNs() - guiCpuStarted) / 1e9;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(elapsed);
        total += elapsed;
        longestStall = std::max(longestStall, probe.longestMs());
        longestTurnCpu = std::max(longestTurnCpu, probe.longestTurnCpuMs());
        ++n;
        if (!guard.lastError().isEmpty() || !guard.unmeasuredMetrics().isEmpty())
            state.SkipWithError("the brand check measured less than every metric");
    }
    const double mean = total / double(std::max<qint64>(n, 1));
    const double meanCpu = totalCpu / double(std::max<qint64>(n, 1));
    state.counters["mean_s"] = mean;
    state.counters["cpu_s"] = meanCpu;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["longest_turn_cpu_ms"] = longestTurnCpu;
    oryn::bench::judgeAtMost(
        QStringLiteral("Brand check of a %1-minute cut on a worker: CPU s <= 5").arg(seconds * 5 / 60.0), meanCpu, 5.0,
        QStringLiteral("s of the workers' CPU (wall %1 s)").arg(mean, 0, 'f', 2));
    oryn::bench::judgeAtMost(QStringLiteral("Brand check: longest GUI-thread CPU of one turn <= 16 ms"), longestTurnCpu,
                             oryn::bench::kStallFrameMs, oryn::bench::cpuMsBesideWall(longestStall));
}
BENCHMARK(BM_BrandCheck)->UseManualTime()->Iterations(1)->Repetitions(1);

} // namespace
