// The dynamics and pitch treatments against ffmpeg's filters on the same hour of
// stereo 48 kHz sound (10 s in a smoke run), in one run: the compressor
// against acompressor, six equaliser bands against six equalizer filters, the
// gate against agate, the 4x true-peak limiter against alimiter and the pitch
// shift against the rubberband filter. Both sides decode the file and run the
// treatment; neither writes anything (ffmpeg -f null, its blocks handed on as
// 32-bit float as ours are, not quantised to 16 bits; ours keeps its blocks), so
// the CPU ratios compare the treatments and the decoders.
//
// The effects rack's delay and modulation effects run beside ffmpeg's nearest
// filters (aecho, chorus, flanger, aphaser) for their ratios; the reverb, which
// ffmpeg has no peer of, is held to 200 times real time on one core.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "HeadlineSet.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/Dynamics/GateProcessor.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftProcessor.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Audio/PeakLimiterConfig.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Platform/Media/AudioPcmReader.h"

#include "../tests/support/MediaFixtures.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <random>

namespace {

using oryn::test::MediaFixtures;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

/// Stereo 48 kHz 16-bit programme with loud and quiet passages, `seconds` long.
QString source(int seconds)
{
    return fixtures().make(QStringLiteral("dynamicsbench_%1s.wav").arg(seconds), [seconds](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             QStringLiteral("aevalsrc='(0.05+0.8*lt(mod(t\\,4)\\,2))*sin(2*PI*220*t)*(1+0.5*sin(2*PI*3*t))/1.6"
                            "+0.002*(2*random(0)-1)|(0.05+0.8*lt(mod(t\\,3)\\,1.5))*sin(2*PI*330*t)/1.6"
                            "+0.002*(2*random(1)-1)':s=48000:d=%1")
                 .arg(seconds),
             "-c:a", "pcm_s16le", "-f", "wav", out});
    });
}

/// Decodes the file and runs `processor` over it in 4,096-frame blocks.
bool runThrough(const QString& path, oryn::AudioProcessor& processor)
{
    auto reader = oryn::AudioPcmReader::open(path);
    if (!reader)
        return false;
    const int channels = (*reader)->channelCount();
    constexpr int kBlock = 4096;
    processor.prepare({(*reader)->sampleRate(), channels, kBlock});
    std::vector<float> block(size_t(kBlock) * size_t(channels));
    float sink = 0.0f;
    const auto read = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        const auto frames = qsizetype(planes.front().size());
        for (qsizetype at = 0; at < frames; at += kBlock) {
            const int n = int(std::min<qsizetype>(kBlock, frames - at));
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    block[size_t(i) * size_t(channels) + size_t(c)] = planes[c][size_t(at + i)];
            processor.process(block.data(), n);
            sink += block[0];
        }
        return true;
    });
    benchmark::DoNotOptimize(sink);
    return read.has_value();
}

enum class Kind { compressor, equaliser, gate, limiter, pitch, delay, chorus, flanger, phaser };

std::unique_ptr<oryn::AudioProcessor> ours(Kind kind)
{
    switch (kind) {
    case Kind::compressor: {
        oryn::CompressorSettings s;
        s.enabled = true;
        return std::make_unique<oryn::CompressorProcessor>(s);
    }
    case Kind::equaliser: {
        using Type = oryn::EQBand::BandType;
        QList<oryn::EQBand> bands;
        const double centres[] = {100, 300, 800, 2000, 5000, 10000};
        for (double f : centres)
            bands.append(oryn::EQBand{QString::number(f), true, Type::bell, f, 3.0, 1.0, {}});
        return std::make_unique<oryn::ParametricEQProcessor>(bands);
    }
    case Kind::gate: {
        oryn::GateSettings s;
        s.thresholdDB = -30.0;
        s.hysteresis = 0.0;
        s.holdMs = 0.0;
        return std::make_unique<oryn::GateProcessor>(s);
    }
    case Kind::limiter: {
        oryn::PeakLimiterConfig c;
        c.ceiling = -3.0;
        return std::make_unique<oryn::TruePeakLimiter>(c.tuningAt(48000));
    }
    case Kind::pitch: {
        oryn::PitchShiftSettings s;
        s.enabled = true;
        s.semitones = 5.0;
        s.preserveFormants = false;
        s.algorithm = oryn::PitchShiftSettings::PitchAlgorithm::efficient;
        return std::make_unique<oryn::PitchShiftProcessor>(s);
    }
    case Kind::delay: return oryn::EffectsRackProcessor::processorFor(QStringLiteral("Multi-Tap Delay"));
    case Kind::chorus: return oryn::EffectsRackProcessor::processorFor(QStringLiteral("Chorus"));
    case Kind::flanger: return oryn::EffectsRackProcessor::processorFor(QStringLiteral("Flanger"));
    case Kind::phaser: return oryn::EffectsRackProcessor::processorFor(QStringLiteral("Phaser"));
    }
    return nullptr;
}

void compare(benchmark::State& state, Kind kind)
{
    namespace bench = oryn::bench;
    const int seconds = bench::pick(3600, 10);
    const QString path = source(seconds);
    if (path.isEmpty()) {
        state.SkipWithError("fixture not made");
        return;
    }
    QString filter, task;
    double goal = 1.0;
    switch (kind) {
    case Kind::compressor:
        filter = QStringLiteral("acompressor=threshold=0.063:ratio=4:attack=5:release=80:knee=2:detection=peak");
        task = QStringLiteral("Compressor");
        break;
    case Kind::equaliser:
        filter = QStringLiteral("equalizer=f=100:t=q:w=1:g=3,equalizer=f=300:t=q:w=1:g=3,"
                                "equalizer=f=800:t=q:w=1:g=3,equalizer=f=2000:t=q:w=1:g=3,"
                                "equalizer=f=5000:t=q:w=1:g=3,equalizer=f=10000:t=q:w=1:g=3");
        task = QStringLiteral("Six EQ bands");
        break;
    case Kind::gate:
        filter = QStringLiteral("agate=threshold=0.0316:range=0.0001:attack=1:release=150");
        task = QStringLiteral("Gate");
        break;
    case Kind::limiter:
        filter = QStringLiteral("alimiter=limit=0.708:attack=4:release=50:level=0");
        task = QStringLiteral("True-peak limiter 4x");
        goal = 1.5;
        break;
    case Kind::pitch:
        // The ratio to the last digit, the very one ours runs: the library's cost
        // depends on it (rounded to 9 digits it runs some 10% cheaper), so a
        // shorter one would not be the same work.
        filter = QStringLiteral("rubberband=pitch=%1").arg(std::pow(2.0, 5.0 / 12.0), 0, 'g', 17);
        task = QStringLiteral("Pitch shift +5 st");
        goal = 1.1;
        break;
    case Kind::delay:
        filter = QStringLiteral("aecho=in_gain=1:out_gain=1:delays=125|250|375:decays=0.5|0.35|0.25");
        task = QStringLiteral("Multi-tap delay");
        break;
    case Kind::chorus:
        filter = QStringLiteral("chorus=in_gain=1:out_gain=1:delays=20:decays=0.5:speeds=0.8:depths=3");
        task = QStringLiteral("Chorus");
        goal = 0;
        break;
    case Kind::flanger:
        filter = QStringLiteral("flanger=delay=1:depth=2:regen=50:speed=0.25");
        task = QStringLiteral("Flanger");
        goal = 0;
        break;
    case Kind::phaser:
        filter = QStringLiteral("aphaser=speed=0.5");
        task = QStringLiteral("Phaser");
        goal = 0;
        break;
    }
    // Effects without a like-for-like peer print their ratio without a goal.
    std::vector<bench::Goal> goals;
    if (goal > 0)
        goals.push_back({QStringLiteral("ffmpeg"), QStringLiteral("cpu"), goal});
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool mine{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        const int rounds = bench::rounds(1);
        for (int round = 0; round < rounds; ++round) {
            mine.runs.push_back(bench::measureInProcess([&] {
                const auto processor = ours(kind);
                return processor && runThrough(path, *processor);
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-i", path, "-af", filter, "-c:a", "pcm_f32le", "-f", "null", "-"}));
        }
        if (!mine.allOk())
            state.SkipWithError(qPrintable(mine.firstFailure()));
        else
            state.SetIterationTime(mine.medianWall());
        bench::printComparison(QStringLiteral("%1, %2 s stereo 48 kHz").arg(task).arg(seconds), mine, {ffmpeg}, goals,
                               loadBefore, QStringLiteral("peer: ffmpeg -af %1 -c:a pcm_f32le -f null").arg(filter));
    }
}

void Compressor(benchmark::State& state)
{
    compare(state, Kind::compressor);
}
void SixEqualiserBands(benchmark::State& state)
{
    compare(state, Kind::equaliser);
}
void Gate(benchmark::State& state)
{
    compare(state, Kind::gate);
}
void TruePeakLimiter4x(benchmark::State& state)
{
    compare(state, Kind::limiter);
}
void PitchShift(benchmark::State& state)
{
    compare(state, Kind::pitch);
}

void MultiTapDelay(benchmark::State& state)
{
    compare(state, Kind::delay);
}
void Chorus(benchmark::State& state)
{
    compare(state, Kind::chorus);
}
void Flanger(benchmark::State& state)
{
    compare(state, Kind::flanger);
}
void Phaser(benchmark::State& state)
{
    compare(state, Kind::phaser);
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The rack's hall reverb over an hour of stereo noise (10 s in a smoke run) on
// this thread alone: the CPU time per second of sound, against 1/200 s.
void ReverbRealTime(benchmark::State& state)
{
    namespace bench = oryn::bench;
    const int seconds = bench::pick(3600, 10);
    constexpr int kBlock = 4096;
    std::vector<float> noise(size_t(kBlock) * 2);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> level(-0.5f, 0.5f);
    for (float& v : noise)
        v = level(random);
    for (auto _ : state) {
        const auto reverb = oryn::EffectsRackProcessor::processorFor(QStringLiteral("Reverb"));
        reverb->prepare({48000, 2, kBlock});
        std::vector<float> block(noise.size());
        float sink = 0.0f;
        const double start = threadCpuSeconds();
        for (qint64 done = 0; done < qint64(seconds) * 48000; done += kBlock) {
            std::copy(noise.begin(), noise.end(), block.begin());
            reverb->process(block.data(), kBlock);
            sink += block[1];
        }
        const double cpu = threadCpuSeconds() - start;
        benchmark::DoNotOptimize(sink);
        state.SetIterationTime(cpu);
        const double perSecondMs = 1000.0 * cpu / seconds;
        std::printf("Reverb (rack \"Reverb\", 2.4 s), %d s stereo 48 kHz: %.3f s CPU, %.0fx real time\n", seconds, cpu,
                    seconds / std::max(cpu, 1e-9));
        bench::judgeAtMost(QStringLiteral("Reverb CPU per second of sound, one core (ms)"), perSecondMs, 1000.0 / 200.0,
                           QStringLiteral("ms"));
    }
}

BENCHMARK(Compressor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool compressorIsHeadline = oryn::bench::headline({"Compressor"});
BENCHMARK(SixEqualiserBands)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Gate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(TruePeakLimiter4x)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PitchShift)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(MultiTapDelay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Chorus)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Flanger)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Phaser)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ReverbRealTime)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
