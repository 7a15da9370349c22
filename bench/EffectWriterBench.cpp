// Writing a panel result into a large timeline: one effect writer row applied to a
// clip of a 10,000-clip storyline (copy, placement, undo recording), and one
// subtitle style applied to 5,000 subtitle clips at once. Goals: under 2 ms for a
// row, under 50 ms for the global style. Nothing outside the editor does this work,
// so there is no peer; the goals are absolute.

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "BenchHarness.h"
#include "Core/Models/Captions/SubtitleStyle.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace {

using namespace oryn;

/// A storyline of `clips` clips and `subtitles` subtitle clips above it.
Project project(qint64 clips, qint64 subtitles)
{
    Timeline timeline;
    timeline.id = QStringLiteral("T1");
    timeline.name = QStringLiteral("Main");
    qint64 start = 0;
    for (qint64 i = 0; i < clips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48;
        clip.sourceOutFrame = 48;
        start += 48;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < subtitles; ++i) {
        Clip caption;
        caption.id = QStringLiteral("sub-%1").arg(i);
        caption.type = NLEClipType::title;
        caption.name = QStringLiteral("Line %1").arg(i);
        caption.layerIndex = 2;
        caption.timelineStartFrame = i * 48;
        caption.durationFrames = 40;
        caption.sourceOutFrame = 40;
        caption.editDetails().semanticRole = QStringLiteral("subtitle");
        timeline.connectedClips.append(caption);
    }
    timeline.durationFrames = start;
    Project p;
    p.id = QStringLiteral("BENCH");
    p.timelines.append(timeline);
    return p;
}

/// Keeps the undo log and defaults in a scratch folder for the case's life.
struct Scratch {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    Scratch()
    {
        StandardLocations::setOverrideRoot(dir.path());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.ini"));
    }
    ~Scratch() { StandardLocations::setOverrideRoot(oryn::bench::dataRoot()); }
};

PanelApplyContext contextOf(EditorStore& store, const QString& selected)
{
    return PanelApplyContext{store, selected, {}, {}};
}

/// Judges the mean CPU time of a run (this process, every thread), the wall time beside it.
void judge(benchmark::State& state, const QString& goal, double total, double totalCpu, qint64 runs, double goalMs)
{
    const double meanMs = total * 1000.0 / double(std::max<qint64>(runs, 1));
    const double cpuMs = totalCpu * 1000.0 / double(std::max<qint64>(runs, 1));
    state.counters["mean_ms"] = meanMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["goal_ms"] = goalMs;
    bench::judgeAtMost(goal, cpuMs, goalMs, bench::cpuMsBesideWall(meanMs));
}

void BM_EffectWriterRowApply(benchmark::State& state)
{
    const qint64 clips = bench::pick<qint64>(10'000, 500);
    Scratch scratch;
    EditorStore store(project(clips, 0), scratch.defaults.get());
    const Json grain{{"enabled", true}, {"grainAmount", 0.3}, {"grainSize", 1.5}, {"filmBase", "Kodak 5219"}};
    qint64 i = 0;
    double total = 0;
    double totalCpu = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("clip-%1").arg((i * 7919) % clips);
        const oryn::bench::CpuStopwatch started;
        const auto outcome = EffectWriterRows::apply(contextOf(store, id), QStringLiteral("filmGrain"), grain);
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        if (outcome != EffectWriterRows::WriteOutcome::committed) {
            state.SkipWithError("the row did not commit");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++i;
    }
    judge(state,
          QStringLiteral("Effect writer row at %1 clips: ms per apply <= 2 ms")
              .arg(QLocale(QLocale::English).toString(clips)),
          total, totalCpu, i, 2.0);
}
BENCHMARK(BM_EffectWriterRowApply)->UseManualTime()->MinTime(oryn::bench::minTime(1.0))->Unit(benchmark::kMillisecond);

void BM_SubtitleStyleGlobal(benchmark::State& state)
{
    const qint64 subtitles = bench::pick<qint64>(5'000, 200);
    Scratch scratch;
    EditorStore store(project(subtitles, subtitles), scratch.defaults.get());
    qint64 i = 0;
    double total = 0;
    double totalCpu = 0;
    for (auto _ : state) {
        SubtitleStyle style;
        style.fontSize = 24 + double(i % 8);
        const oryn::bench::CpuStopwatch started;
        const bool applied = SubtitleStyleHandler::applyGlobal(contextOf(store, {}), style);
        const double seconds = started.wallSeconds();
        totalCpu += started.cpuSeconds();
        if (!applied) {
            state.SkipWithError("no subtitle clip was styled");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        ++i;
    }
    judge(state,
          QStringLiteral("Subtitle style over %1 subtitle clips: ms per apply <= 50 ms")
              .arg(QLocale(QLocale::English).toString(subtitles)),
          total, totalCpu, i, 50.0);
}
BENCHMARK(BM_SubtitleStyleGlobal)->UseManualTime()->MinTime(oryn::bench::minTime(1.0))->Unit(benchmark::kMillisecond);

} // namespace
