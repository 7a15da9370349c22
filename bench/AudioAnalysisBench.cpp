// Loudness (and beats) of ten minutes and one hour of sound against ffmpeg's own loudness filter on
// the same file: loudness alone, loudness then beats on one thread, and both as two
// jobs at once. Reports oryn_s, cli_s and ratio = oryn_s / cli_s (below 1: faster).

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/ORYNBeatDetector.h"

#include "../tests/support/MediaFixtures.h"

#include "Platform/Foundation/JobRegistry.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using oryn::test::MediaFixtures;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

enum class Work { loudness, loudnessThenBeats, loudnessWithBeats };

void run(benchmark::State& state, Work work)
{
    const QString path = fixtures().longAacTone(int(state.range(0)));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        oryn::LoudnessReport report;
        oryn::BeatDetectionResult beats;
        switch (work) {
        case Work::loudness: report = oryn::LoudnessMeter::measure(path, 30); break;
        case Work::loudnessThenBeats:
            report = oryn::LoudnessMeter::measure(path, 30);
            beats = oryn::ORYNBeatDetector::detect(path, 30);
            break;
        case Work::loudnessWithBeats: {
            // As the editor runs them: two jobs on the media pool at once.
            auto loudness = oryn::LoudnessMeter::measureAsync(oryn::JobRegistry::media(), path, 30);
            auto detected = oryn::ORYNBeatDetector::detectAsync(oryn::JobRegistry::media(), path, 30);
            report = loudness.result();
            beats = detected.result();
            break;
        }
        }
        const double a = timer.nsecsElapsed() / 1e9;
        if (!report.measured())
            state.SkipWithError("loudness failed");
        benchmark::DoNotOptimize(beats.bpm);
        timer.restart();
        if (oryn::bench::peers())
            MediaFixtures::run(
                QStringLiteral("ffmpeg"),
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
void Loudness(benchmark::State& state)
{
    run(state, Work::loudness);
}
void LoudnessThenBeats(benchmark::State& state)
{
    run(state, Work::loudnessThenBeats);
}
void LoudnessWithBeats(benchmark::State& state)
{
    run(state, Work::loudnessWithBeats);
}
// Ten minutes and an hour: the times grow with the length, the memory does not.
// A smoke run measures ten seconds only.
void lengths(benchmark::internal::Benchmark* b)
{
    if (oryn::bench::smoke()) {
        b->Arg(10);
    } else {
        b->Arg(600);
        b->Arg(3600);
    }
}
BENCHMARK(Loudness)->Apply(lengths)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(LoudnessThenBeats)->Apply(lengths)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(LoudnessWithBeats)->Apply(lengths)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
