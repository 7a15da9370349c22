// The pacing grader over a 10,000-clip storyline: beats, zones and rates, a whole
// run on the calling thread.

#include "BenchHarness.h"

#include "AI/Pacing/PacingGrade.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"

#include <benchmark/benchmark.h>

namespace {

using namespace oryn;

// Builds clips laid end to end, then times the grader alone over them, with the storyline made
// once outside the timed call. Lengths follow 30 + (i * 37) % 240, giving 30, 67, 104 frames and
// so on; 37 and 240 share no factor, so all 240 lengths from 30 to 269 appear before the pattern
// repeats. The same input comes out every run, which keeps timings comparable.
Timeline storyline(int clips)
{
    Timeline t;
    t.id = QStringLiteral("bench");
    t.frameRate = 30;
    ClipList list;
    qint64 start = 0;
    for (int i = 0; i < clips; ++i) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        c.timelineStartFrame = start;
        c.durationFrames = 30 + (i * 37) % 240;
        c.sourceOutFrame = c.durationFrames;
        start += c.durationFrames;
        list.append(c);
    }
    t.primaryStoryline = std::move(list);
    t.durationFrames = start;
    return t;
}

void BM_PacingGrader10kClips(benchmark::State& state)
{
    const int clips = oryn::bench::pick(10'000, 1'000);
    const std::optional<Timeline> t = storyline(clips);
    // The zone count is handed to DoNotOptimize so that the compiler cannot drop the grading as
    // unused work.
    const oryn::bench::IterationTimes mean = oryn::bench::meanIterationTimes(
        state, [&] { benchmark::DoNotOptimize(PacingGrade::of(t, std::nullopt, 6.0).zones.size()); });
    oryn::bench::judgeAtMost(QStringLiteral("Pacing grader over %1 clips: ms <= 10").arg(clips), mean.cpuMs, 10.0,
                             oryn::bench::cpuMsBesideWall(mean.wallMs));
}
BENCHMARK(BM_PacingGrader10kClips)->UseManualTime()->MinTime(oryn::bench::minTime(0.2));

} // namespace
