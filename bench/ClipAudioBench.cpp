// The audio tab's analyses against ffmpeg on the same work: the clip audio analysis
// (the first 882,000 samples) against `atrim,astats` over those samples, for a
// short and a long file (the long one must cost about what the short one does),
// and the silence scan of spoken sound against `silencedetect`, with the heap
// watched so memory stays flat in the length.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Engine/Audio/SilenceScan.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using oryn::bench::fixtures;
using oryn::test::MediaFixtures;
namespace bench = oryn::bench;

/// Spoken sentences with pauses, looped to `seconds`, 48 kHz mono FLAC.
QString speech(int seconds)
{
    return fixtures().make(QStringLiteral("bench_speech_%1s_v2.flac").arg(seconds), [seconds](const QString& out) {
        const QString line = out + QStringLiteral(".line.wav");
        const QString paused = out + QStringLiteral(".paused.wav");
        // Each pass of the sentences ends in a second of silence.
        const bool ok =
            MediaFixtures::run(QStringLiteral("espeak-ng"),
                               {"-w", line, "The harbour was quiet this morning. Then the wind came up from the west."})
            && MediaFixtures::ffmpeg({"-i", line, "-af", "aresample=48000,apad=pad_dur=1", "-c:a", "pcm_s16le", paused})
            && MediaFixtures::ffmpeg(
                {"-stream_loop", "-1", "-i", paused, "-t", QString::number(seconds), "-c:a", "flac", out});
        QFile::remove(line);
        QFile::remove(paused);
        return ok;
    });
}

void ClipAudioAnalysis(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    const QString path = fixtures().longAacTone(seconds);
    // Stereo: 441,000 frames hold the 882,000 samples measured.
    const QString trim = QStringLiteral("atrim=end_sample=441000,astats");
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(
                bench::measureInProcess([&] { return !oryn::ClipAudioAnalyzer::analyze(path).label.isEmpty(); }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-af", trim, "-f", "null", "-"}));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(QStringLiteral("Clip audio analysis, %1 s AAC stereo 48 kHz").arg(seconds), ours,
                               {ffmpeg}, goals, loadBefore, QStringLiteral("peer: ffmpeg -af %1 -f null").arg(trim));
        static double shortCpu = 0;
        if (seconds <= bench::pick(60, 10))
            shortCpu = ours.medianCpu();
        else if (shortCpu > 0)
            bench::judgeAtMost(QStringLiteral("Clip audio analysis: long file ÷ one minute (CPU)"),
                               ours.medianCpu() / shortCpu, 1.1, QStringLiteral("×"));
    }
}

void SilenceScanSpeech(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    const QString path = speech(seconds);
    oryn::Clip clip;
    clip.id = QStringLiteral("speech");
    clip.type = oryn::NLEClipType::audio;
    clip.durationFrames = qint64(seconds) * 30;
    clip.sourceOutFrame = clip.durationFrames;
    clip.assetId = QStringLiteral("S");
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = clip.durationFrames;
    timeline.primaryStoryline = {clip};
    const QHash<QString, QString> paths{{QStringLiteral("S"), path}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn")}, ffmpeg{QStringLiteral("ffmpeg")};
        // The floor under both: the file decoded and nothing more, once.
        bench::Tool decoding{QStringLiteral("ffmpeg decoding alone")};
        double heapGrowth = 0;
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            const double heapBefore = bench::heapInUseMB();
            ours.runs.push_back(bench::measureInProcess([&] {
                const auto found = oryn::SilenceScan::scan(timeline, paths, -40, 15);
                heapGrowth = std::max(heapGrowth, bench::heapInUseMB() - heapBefore);
                return !found.isEmpty();
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                            {"-nostdin", "-v", "error", "-i", path, "-af",
                                                             "silencedetect=noise=-40dB:d=0.5", "-f", "null", "-"}));
            if (round == 0 && bench::peers())
                decoding.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"}));
        }
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("Silence scan, %1 s of speech").arg(seconds), ours, {ffmpeg}, goals, loadBefore,
            QStringLiteral("peer: ffmpeg -af silencedetect; heap kept after the scan %1 MB; "
                           "decoding alone (the floor): %2 s of CPU")
                .arg(heapGrowth, 0, 'f', 1)
                .arg(decoding.allOk() && !decoding.runs.empty() ? decoding.medianCpu() : 0.0, 0, 'f', 2));
        bench::judgeAtMost(QStringLiteral("Silence scan: heap kept (MB, %1 s)").arg(seconds), heapGrowth, 8.0,
                           QStringLiteral("MB"));
    }
}

// A smoke run: the least that holds the samples measured, and twice that (AAC of
// minutes costs more to make than the case).
void analysisLengths(benchmark::internal::Benchmark* b)
{
    b->Arg(bench::pick(60, 10));
    b->Arg(bench::pick(7200, 20));
}
void scanLengths(benchmark::internal::Benchmark* b)
{
    b->Arg(bench::smoke() ? 60 : 3600);
}
BENCHMARK(ClipAudioAnalysis)->Apply(analysisLengths)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SilenceScanSpeech)->Apply(scanLengths)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
