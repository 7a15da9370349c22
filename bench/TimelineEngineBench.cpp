// Edit engine and constraint solver on timelines of growing size. Each edit is
// measured as the editor runs it: the command's constructor (which computes the
// after timeline), plus resolve for the solver cases. Growth with the clip count
// should be linear or better; the goal is under 5 ms of CPU per edit at 10,000
// clips.

#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"

#include "BenchHarness.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

using namespace oryn;

// Half the clips on the storyline, packed; the other half connected on three
// lanes, each attached to a storyline clip at an absolute connection frame.
Timeline benchTimeline(qint64 clipCount)
{
    Timeline timeline;
    timeline.id = QStringLiteral("bench");
    timeline.name = QStringLiteral("Bench");
    const qint64 storylineCount = clipCount / 2;
    qint64 start = 0;
    for (qint64 i = 0; i < storylineCount; ++i) {
        Clip clip;
        clip.id = QStringLiteral("s%1").arg(i);
        clip.name = QStringLiteral("Shot %1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 50);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48 + i % 24;
        clip.sourceOutFrame = clip.durationFrames;
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < clipCount - storylineCount; ++i) {
        const Clip& parent = timeline.primaryStoryline.at(i % storylineCount);
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.name = QStringLiteral("Overlay %1").arg(i);
        clip.layerIndex = (i % 3) - 1 == 0 ? 2 : (i % 3) - 1;
        clip.timelineStartFrame = parent.timelineStartFrame + 4;
        clip.durationFrames = 20;
        clip.sourceOutFrame = 20;
        clip.parentClipId = parent.id;
        clip.connectionFrame = clip.timelineStartFrame;
        timeline.connectedClips.append(clip);
    }
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    return timeline;
}

const Timeline& cachedTimeline(qint64 clipCount)
{
    static QHash<qint64, Timeline> cache;
    if (!cache.contains(clipCount))
        cache.insert(clipCount, benchTimeline(clipCount));
    return *cache.constFind(clipCount);
}

/// The calling thread's CPU time, which other programs on a shared machine do not add to.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// Times the loop's iterations itself, and prints the goal (under 5 ms of CPU per
/// edit at 10,000 clips) beside the measured mean at that size; wall time is the
/// second figure.
class GoalTimer {
public:
    GoalTimer(benchmark::State& state, const char* edit)
        : m_state(state)
        , m_edit(edit)
    {
    }
    ~GoalTimer()
    {
        constexpr double kGoalMs = 5.0;
        const double meanMs = m_seconds * 1000.0 / double(std::max<qint64>(m_runs, 1));
        const double cpuMs = m_cpuSeconds * 1000.0 / double(std::max<qint64>(m_runs, 1));
        m_state.counters["mean_ms"] = meanMs;
        m_state.counters["cpu_ms"] = cpuMs;
        if (m_state.range(0) != 10'000) {
            m_state.SetLabel("no goal at this size");
            return;
        }
        m_state.counters["goal_ms"] = kGoalMs;
        m_state.SetLabel(
            QStringLiteral("goal <= %1 ms cpu at 10,000 clips: %2; %3")
                .arg(kGoalMs)
                .arg(cpuMs <= kGoalMs ? QStringLiteral("met") : QStringLiteral("not met"), oryn::bench::loadAverage())
                .toStdString());
        oryn::bench::judgeAtMost(QStringLiteral("Engine %1 at 10,000 clips: cpu ms per edit <= %2 ms")
                                     .arg(QLatin1String(m_edit))
                                     .arg(kGoalMs),
                                 cpuMs, kGoalMs, QStringLiteral("ms (wall %1 ms)").arg(meanMs, 0, 'f', 2));
    }
    template <class F>
    void time(F&& f)
    {
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = threadCpuSeconds();
        f();
        m_cpuSeconds += threadCpuSeconds() - cpuStarted;
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ++m_runs;
    }

private:
    benchmark::State& m_state;
    const char* m_edit;
    double m_seconds = 0;
    double m_cpuSeconds = 0;
    qint64 m_runs = 0;
};

QString middleStorylineId(const Timeline& t)
{
    return t.primaryStoryline.at(t.primaryStoryline.size() / 2).id;
}

void BM_Blade(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    const Clip& clip = t.primaryStoryline.at(t.primaryStoryline.size() / 2);
    GoalTimer timer(state, "blade");
    for (auto _ : state)
        timer.time([&] { benchmark::DoNotOptimize(BladeClipCommand(t, {clip.id}, clip.timelineStartFrame + 10)); });
}

void BM_MoveConstrained(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    const QString id = middleStorylineId(t);
    GoalTimer timer(state, "constrained move");
    for (auto _ : state)
        timer.time([&] { benchmark::DoNotOptimize(MoveClipCommand(t, id, 0, 0, TimelineEditMode::constrained)); });
}

void BM_TrimRipple(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    const Clip& clip = t.primaryStoryline.at(t.primaryStoryline.size() / 2);
    GoalTimer timer(state, "ripple trim");
    for (auto _ : state)
        timer.time([&] {
            benchmark::DoNotOptimize(
                TrimClipCommand(t, clip.id, TimelineTrimEdge::end, clip.timelineStartFrame + 20, true));
        });
}

void BM_DeleteConstrained(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    const QString id = middleStorylineId(t);
    GoalTimer timer(state, "constrained delete");
    for (auto _ : state)
        timer.time([&] { benchmark::DoNotOptimize(DeleteClipCommand(t, {id}, TimelineEditMode::constrained)); });
}

void BM_DeletePosition(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    const QString id = middleStorylineId(t);
    GoalTimer timer(state, "delete in position mode");
    for (auto _ : state)
        timer.time([&] { benchmark::DoNotOptimize(DeleteClipCommand(t, {id}, TimelineEditMode::position)); });
}

void BM_Resolve(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    GoalTimer timer(state, "resolve");
    for (auto _ : state)
        timer.time([&] { benchmark::DoNotOptimize(ConstraintSolver::resolve(t, TimelineEditMode::constrained, t)); });
}

// The editor's full road for one edit: the command, then resolve against the
// timeline from before it.
void BM_MoveThenResolve(benchmark::State& state)
{
    const Timeline& t = cachedTimeline(state.range(0));
    const QString id = middleStorylineId(t);
    GoalTimer timer(state, "move then resolve");
    for (auto _ : state) {
        timer.time([&] {
            const MoveClipCommand command(t, id, 0, 0, TimelineEditMode::constrained);
            benchmark::DoNotOptimize(ConstraintSolver::resolve(command.after(), TimelineEditMode::constrained, t));
        });
    }
}

#define ORYN_SIZES ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_Blade) ORYN_SIZES;
BENCHMARK(BM_MoveConstrained) ORYN_SIZES;
BENCHMARK(BM_TrimRipple) ORYN_SIZES;
BENCHMARK(BM_DeleteConstrained) ORYN_SIZES;
BENCHMARK(BM_DeletePosition) ORYN_SIZES;
BENCHMARK(BM_Resolve) ORYN_SIZES;
BENCHMARK(BM_MoveThenResolve) ORYN_SIZES;

} // namespace
