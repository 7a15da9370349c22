// The frame plan of a long timeline: the viewer and the export build it after every
// edit, off the GUI thread; the goal is under 20 ms at 10,000 clips.

#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Models/Timeline/Timeline.h"

#include "BenchHarness.h"

#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

using namespace oryn;

// Storyline clips back to back with a cross dissolve at every tenth cut, and a
// connected clip on one of three lanes over every fourth.
Timeline planTimeline(qint64 clipCount)
{
    Timeline timeline;
    timeline.id = QStringLiteral("bench");
    qint64 start = 0;
    const qint64 storyline = clipCount * 4 / 5;
    for (qint64 i = 0; i < storyline; ++i) {
        Clip clip;
        clip.id = QStringLiteral("s%1").arg(i);
        clip.assetId = QStringLiteral("asset-%1").arg(i % 50);
        clip.timelineStartFrame = start;
        clip.durationFrames = 48 + i % 24;
        clip.sourceInFrame = 30;
        clip.sourceOutFrame = 30 + clip.durationFrames;
        if (i % 10 == 0) {
            TransitionEffect t;
            t.type = QStringLiteral("crossfade");
            t.durationFrames = 12;
            clip.editDetails().transitionOut = t;
        }
        start += clip.durationFrames;
        timeline.primaryStoryline.append(clip);
    }
    for (qint64 i = 0; i < clipCount - storyline; ++i) {
        const Clip& over = timeline.primaryStoryline.at((i * 4) % storyline);
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = QStringLiteral("asset-b%1").arg(i % 20);
        clip.layerIndex = 1 + i % 3;
        clip.timelineStartFrame = over.timelineStartFrame + 6;
        clip.durationFrames = 30;
        clip.sourceOutFrame = 30;
        timeline.connectedClips.append(clip);
    }
    return timeline;
}

void BM_FramePlanBuild(benchmark::State& state)
{
    const Timeline timeline = planTimeline(state.range(0));
    double seconds = 0;
    double cpuSeconds = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        const oryn::bench::CpuStopwatch clock;
        benchmark::DoNotOptimize(FramePlan::build(timeline));
        cpuSeconds += clock.cpuSeconds();
        seconds += clock.wallSeconds();
        ++runs;
    }
    const double meanMs = seconds * 1000.0 / double(std::max<qint64>(runs, 1));
    const double cpuMs = cpuSeconds * 1000.0 / double(std::max<qint64>(runs, 1));
    state.counters["mean_ms"] = meanMs;
    state.counters["cpu_ms"] = cpuMs;
    if (state.range(0) == 10'000)
        oryn::bench::judgeAtMost(QStringLiteral("Frame plan of 10,000 clips: CPU ms per build <= 20 ms"), cpuMs, 20.0,
                                 oryn::bench::cpuMsBesideWall(meanMs));
}

BENCHMARK(BM_FramePlanBuild)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
