// Loudness and beats of one hour of sound against ffmpeg's own loudness filter on
// the same file. Reports oryn_s, cli_s and ratio = oryn_s / cli_s (below 1: faster).

#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/ORYNBeatDetector.h"

#include "../tests/support/MediaFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using oryn::test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/fixtures"));
    return instance;
}

void LoudnessAndBeatsOneHour(benchmark::State& state)
{
    const QString path = fixtures().longAacTone(3600);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const oryn::LoudnessReport report = oryn::LoudnessMeter::measure(path, 30);
        const oryn::BeatDetectionResult beats = oryn::ORYNBeatDetector::detect(path, 30);
        const double a = timer.nsecsElapsed() / 1e9;
        if (!report.measured())
            state.SkipWithError("loudness failed");
        benchmark::DoNotOptimize(beats.bpm);
        timer.restart();
        MediaFixtures::run(QStringLiteral("ffmpeg"),
            {"-nostdin", "-v", "error", "-i", path, "-af", "ebur128=framelog=verbose", "-f", "null", "-"});
        const double b = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(a);
        ours += a;
        theirs += b;
    }
    state.counters["oryn_s"] = ours / double(state.iterations());
    state.counters["cli_s"] = theirs / double(state.iterations());
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(LoudnessAndBeatsOneHour)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
