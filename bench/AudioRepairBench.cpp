// The audio repair renders against ffmpeg's filters on the same hour of stereo
// 48 kHz sound (10 s in a smoke run): the cleanup chain (high-pass, five
// equaliser bands, compressor) against highpass,equalizer×5,acompressor; spectral
// reduction against a noise print and adaptive reduction (no print) against
// afftdn; de-click against adeclick. Both sides write the same file: 32-bit float
// little-endian CAF at the source's 48 kHz (ours beside the source, ffmpeg's into the
// run's folder), so the ratios compare the treatments, the decoders and the writers.
// Memory stays flat in the length by construction (32,768-frame blocks); the peak
// resident size after each render is printed beside the ratios.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "HeadlineSet.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Repair/AdaptiveDenoiseProcessor.h"
#include "Core/Engine/Audio/Repair/DeClickProcessor.h"
#include "Core/Engine/Audio/Repair/NoisePrintLearner.h"
#include "Core/Engine/Audio/Repair/ORYNAudioCleanupRecipe.h"
#include "Core/Engine/Audio/Repair/ORYNAudioRenderEngine.h"
#include "Core/Engine/Audio/Repair/SpectralDenoiseProcessor.h"
#include "Core/Engine/Audio/Repair/StemSeparation.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using oryn::test::MediaFixtures;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

/// Stereo 48 kHz 16-bit: a voice-like tone, noise, 50 Hz hum and a click every
/// second, `seconds` long.
QString source(int seconds)
{
    // The "|" parts the left channel from the right; the inner quotes keep the commas from ending
    // the filter. The click is sample 100 of each 48,000, on the left only. The left peak stays
    // near 0.81 (0.4 tone, 0.01 hum, 0.003 noise, 0.4 click), so 16-bit samples do not clip.
    return fixtures().make(QStringLiteral("repairbench_%1s.wav").arg(seconds), [seconds](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             QStringLiteral("aevalsrc='0.2*sin(2*PI*220*t)*(1+sin(2*PI*0.5*t))+0.01*sin(2*PI*50*t)"
                            "+0.003*(2*random(0)-1)+0.4*eq(mod(floor(t*48000),48000),100)|"
                            "0.2*sin(2*PI*330*t)+0.01*sin(2*PI*50*t)+0.003*(2*random(1)-1)':s=48000:d=%1")
                 .arg(seconds),
             "-c:a", "pcm_s16le", "-f", "wav", out});
    });
}

// The kernel's high-water mark for the whole process. It does not fall between renders, so a
// figure printed after one benchmark may come from an earlier one in the same process. Empty when
// it cannot be read.
QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.simplified());
    return {};
}

// Chooses our treatment, the peer's filter and the printed task name together.
enum class Kind { cleanup, print, adaptive, declick };

// Runs one treatment against its ffmpeg filter: fixture, link, noise print if needed, then rounds
// in which the two sides take turns, and one printed comparison.
void compare(benchmark::State& state, Kind kind)
{
    namespace bench = oryn::bench;
    const int seconds = bench::pick(3600, 10);
    const QString wav = source(seconds);
    if (wav.isEmpty()) {
        state.SkipWithError("fixture not made");
        return;
    }
    QTemporaryDir dir;
    // Our render is written beside its source. The link puts that place in the temporary folder,
    // so the results are deleted with it and the fixture cache gains no files.
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    if (!QFile::link(wav, path)) {
        state.SkipWithError("cannot link the fixture");
        return;
    }
    // Filled for Kind::print only, and read only in that case below. Learning happens before the
    // rounds, so its cost is not in the render's figures.
    std::optional<oryn::NoisePrint> print;
    if (kind == Kind::print) {
        auto learned = oryn::NoisePrintLearner::learn(path);
        if (!learned) {
            state.SkipWithError(qPrintable(learned.error()));
            return;
        }
        print = *learned;
    }
    // Read by the cleanup case alone; the other kinds pass their own processors.
    const QList<oryn::ORYNEQBand> bands = oryn::ORYNAudioCleanupRecipe::cleanupBands(50.0f, 0.5f, 0.5f, 0.5f)
        + QList<oryn::ORYNEQBand>{{1000.0f, 2.0f, 1.0f, false, oryn::ORYNEQFilterType::parametric}};
    QString filter, task;
    switch (kind) {
    case Kind::cleanup:
        // The notches at 50, 100 and 150 Hz are the hum and its harmonics. The threshold is linear
        // here: 0.178 is about -15 dB, the same as the -15 and the ratio of 6 given to our
        // compressor.
        filter = QStringLiteral("highpass=f=100,equalizer=f=50:t=o:w=0.2:g=-15,equalizer=f=100:t=o:w=0.2:g=-15,"
                                "equalizer=f=150:t=o:w=0.2:g=-15,equalizer=f=8000:t=o:w=1.5:g=-6,"
                                "equalizer=f=6500:t=o:w=0.7:g=-9,acompressor=threshold=0.178:ratio=6");
        task = QStringLiteral("Cleanup chain");
        break;
    // Both kinds meet the same peer, with the reduction of 24 dB matching our 24.0; only the title
    // tells the two results apart.
    case Kind::print:
    case Kind::adaptive:
        filter = QStringLiteral("afftdn=nr=24:nf=-50");
        task = kind == Kind::print ? QStringLiteral("Noise print reduction") : QStringLiteral("Adaptive reduction");
        break;
    case Kind::declick:
        filter = QStringLiteral("adeclick");
        task = QStringLiteral("De-click");
        break;
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
        // "ours" must come first in the list, because roundsSettled() takes the first tool as the
        // one compared with the goal's peer. It can end the loop before the planned rounds once
        // the figures leave no doubt; a smoke run does one.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                // The cleanup goes through the engine's own call for bands and compression. The
                // other three share renderThrough() and differ only in the one stage they put in
                // the chain.
                if (kind == Kind::cleanup)
                    return oryn::ORYNAudioRenderEngine::renderProcessed(
                               path, QStringLiteral("cleaned"), bands, oryn::ORYNAudioCompression{-15.0f, 6.0f}, 100.0f)
                        .has_value();
                // Makes new processors on each call, so no filter state is left over from the
                // round before.
                auto chain = [&](const oryn::AudioProcessSetup&) {
                    std::vector<std::unique_ptr<oryn::AudioProcessor>> stages;
                    if (kind == Kind::print)
                        stages.push_back(std::make_unique<oryn::SpectralDenoiseProcessor>(
                            *print, oryn::SpectralDenoiseProcessor::Settings{24.0, 0.6, 2048, false}));
                    else if (kind == Kind::adaptive)
                        stages.push_back(std::make_unique<oryn::AdaptiveDenoiseProcessor>(24.0));
                    else
                        stages.push_back(std::make_unique<oryn::DeClickProcessor>(0.5));
                    return stages;
                };
                return oryn::ORYNAudioRenderEngine::renderThrough(path, QStringLiteral("repaired"), chain).has_value();
            }));
            // Run right after ours, so each pair of runs sees about the same load. With peers off
            // the tool has no runs: roundsSettled() passes over it and printComparison() records
            // its goal as not measured.
            if (bench::peers())
                ffmpeg.runs.push_back(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-y", "-i", path, "-af", filter, "-c:a",
                                           "pcm_f32le", "-f", "caf", dir.filePath(QStringLiteral("ffmpeg.caf"))}));
        }
        // A failed render still goes on to printComparison(), which prints the reason and records
        // the goal as not met if ffmpeg ran.
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        // measureInProcess() takes no peak memory, so ours is read from the kernel and put into
        // the note.
        bench::printComparison(QStringLiteral("%1, %2 s stereo 48 kHz").arg(task).arg(seconds), ours, {ffmpeg}, goals,
                               loadBefore,
                               QStringLiteral("peer: ffmpeg -af %1 -c:a pcm_f32le -f caf; both write the file. %2")
                                   .arg(filter, peakMemory()));
    }
}

void CleanupChain(benchmark::State& state)
{
    compare(state, Kind::cleanup);
}
void NoisePrintReduction(benchmark::State& state)
{
    compare(state, Kind::print);
}
void AdaptiveReduction(benchmark::State& state)
{
    compare(state, Kind::adaptive);
}
void DeClick(benchmark::State& state)
{
    compare(state, Kind::declick);
}
// Four stems of ten minutes of stereo (ten seconds in a smoke run), written
// beside the source: at most 60 s of wall time.
void SeparateStems(benchmark::State& state)
{
    namespace bench = oryn::bench;
    // The 60 s limit below does not shrink with the length: the ten seconds of a smoke run are
    // held to it too.
    const int seconds = bench::pick(600, 10);
    const QString wav = source(seconds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    if (wav.isEmpty() || !QFile::link(wav, path)) {
        state.SkipWithError("fixture not made");
        return;
    }
    for (auto _ : state) {
        // Measured once, without rounds or a peer, because the goal is a fixed limit and not a
        // ratio.
        const bench::Run run = bench::measureInProcess([&] {
            return oryn::StemSeparation::separate(path, dir.path(), {true, 0}).has_value();
        });
        const QString goal = QStringLiteral("Separate %1 s of stereo into four stems: CPU <= 60 s").arg(seconds);
        // The goal is recorded even when the separation fails, so that goalLine() below has a
        // result to print for it.
        if (!run.ok) {
            state.SkipWithError("separation failed");
            bench::recordGoal(goal, QStringLiteral("the separation failed"), bench::Verdict::notMeasured);
        } else {
            state.SetIterationTime(run.wallSeconds);
            // CPU seconds are summed over all threads: eight threads busy for 5 s count as 40 s.
            // The wall time is only shown.
            bench::judgeAtMost(goal, run.cpuSeconds, 60.0,
                               QStringLiteral("s of CPU (wall %1 s)").arg(run.wallSeconds, 0, 'f', 1));
        }
        std::printf("%s (%s)\n", qPrintable(bench::goalLine(goal)), qPrintable(peakMemory()));
    }
}

BENCHMARK(SeparateStems)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK(CleanupChain)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// The variable exists so that headline() is called while the program starts up; nothing reads its
// value. The text must stay the same as the benchmark's function name.
[[maybe_unused]] const bool cleanupChainIsHeadline = oryn::bench::headline({"CleanupChain"});
BENCHMARK(NoisePrintReduction)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(AdaptiveReduction)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(DeClick)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
