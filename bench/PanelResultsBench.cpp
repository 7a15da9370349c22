// Panel results at 10,000 storyline clips, each as the editor runs it (handler,
// snapshot, constraint pass, undo recording): 1,000 beat markers in one import,
// and 500 gap fills in one call over a storyline with 500 holes. Goals: markers
// under 50 ms, gap fills under 100 ms, wall time per call.

#include "BenchHarness.h"
#include "Core/Models/GapFillToolMode.h"
#include "Core/Models/TimelineGap.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Panels/HostedPanelCallbacks.h"
#include "Panels/PanelApplyContext.h"
#include "Panels/StorylineRepackHandlers.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace oryn;

constexpr qint64 kClips = 10'000;
constexpr qint64 kHoles = 500;

struct Sandbox {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    Sandbox()
    {
        StandardLocations::setOverrideRoot(dir.path());
        defaults = std::make_unique<UserDefaults>(dir.path() + QStringLiteral("/defaults.ini"));
    }
    ~Sandbox()
    {
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot({});
    }
};

/// 10,000 clips with a 12-frame hole after every 20th; the holes' list.
std::pair<Project, QList<TimelineGap>> storylineWithHoles()
{
    Timeline timeline;
    timeline.id = QStringLiteral("T1");
    timeline.name = QStringLiteral("Main");
    QList<TimelineGap> gaps;
    qint64 start = 0;
    for (qint64 i = 0; i < kClips; ++i) {
        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 50);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48;
        clip.sourceOutFrame = 48;
        start += 48;
        timeline.primaryStoryline.append(clip);
        if (i % (kClips / kHoles) == kClips / kHoles - 1) {
            TimelineGap gap;
            gap.id = QStringLiteral("gap-%1").arg(i);
            gap.startFrame = start;
            gap.durationFrames = 12;
            gaps.append(gap);
            start += 12;
        }
    }
    timeline.durationFrames = start;
    Project project;
    project.id = QStringLiteral("BENCH");
    project.timelines.append(timeline);
    return {project, gaps};
}

enum class Work { markers, gapFills };

void BM_PanelResult(benchmark::State& state)
{
    const auto work = static_cast<Work>(state.range(0));
    Sandbox sandbox;
    auto [project, gaps] = storylineWithHoles();
    double total = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditorStore store(project, sandbox.defaults.get());
        store.viewState().setEditMode(TimelineEditMode::position);
        const PanelApplyContext context{store, {}, {}, {}};
        QList<qint64> beats;
        for (qint64 i = 0; i < 1000; ++i)
            beats.append(i * 12);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        if (work == Work::markers)
            HostedPanelCallbacks::importBeatGrid(context, beats);
        else
            StorylineRepackHandlers::fillGaps(context, gaps, GapFillToolMode::blackSlug);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
        state.PauseTiming();
        const bool done = work == Work::markers ? store.currentTimeline()->markers.size() == 1000
                                                : store.currentTimeline()->primaryStoryline.size() == kClips + kHoles;
        if (!done)
            state.SkipWithError("the result is not what was asked for");
        state.ResumeTiming();
    }
    const double meanMs = total * 1000.0 / double(std::max<qint64>(runs, 1));
    const double goalMs = work == Work::markers ? 50.0 : 100.0;
    state.counters["mean_ms"] = meanMs;
    state.counters["goal_ms"] = goalMs;
    oryn::bench::judgeAtMost(work == Work::markers
                                 ? QStringLiteral("1,000 beat markers at 10,000 clips: wall ms <= 50 ms")
                                 : QStringLiteral("500 gap fills at 10,000 clips: wall ms <= 100 ms"),
                             meanMs, goalMs, QStringLiteral("ms"));
}

BENCHMARK(BM_PanelResult)
    ->Arg(int(Work::markers))
    ->Arg(int(Work::gapFills))
    ->UseManualTime()
    ->MinTime(oryn::bench::minTime(1.0))
    ->Unit(benchmark::kMillisecond);

} // namespace
