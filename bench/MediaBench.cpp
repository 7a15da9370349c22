// Media tasks against FFmpeg on the same generated files: thumbnail strips and
// waveforms against the ffmpeg CLI doing the same decoding (whole processes, their
// outputs checked), and probing against libavformat in this same process (so no
// process start-up is counted). CPU and wall medians, ratios and the load average
// are printed as BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Media/MediaProbe.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include "../tests/support/MediaFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using oryn::test::MediaFixtures;
namespace bench = oryn::bench;

// The fixture cache every benchmark shares.
using oryn::bench::fixtures;

// Runs ours and the peer `rounds` times, interleaved, then prints the comparison.
void compare(benchmark::State& state, const QString& task, int rounds, const std::function<bench::Run()>& ours,
             const QString& peerName, const std::function<bench::Run()>& peer, const QString& notes)
{
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool a{QStringLiteral("oryn"), {}}, b{peerName, {}};
        for (int i = 0; !bench::roundsSettled(i, rounds, {&a, &b}); ++i) {
            a.runs.push_back(ours());
            if (bench::peers())
                b.runs.push_back(peer());
        }
        if (!a.allOk()) {
            state.SkipWithError(qPrintable(a.firstFailure()));
            return;
        }
        state.SetIterationTime(a.medianWall());
        state.counters["oryn_cpu_s"] = a.medianCpu();
        bench::printComparison(task, a, {b}, {}, loadBefore, notes);
    }
}

// A peer's raw output must hold exactly `bytes` bytes (its frames or samples).
bench::Run checkedBytes(bench::Run run, const QString& path, qint64 bytes, const QString& what)
{
    const qint64 got = QFileInfo(path).size();
    if (run.ok && got != bytes) {
        run.ok = false;
        run.failure = QStringLiteral("%1: %2 bytes, not %3").arg(what).arg(got).arg(bytes);
    }
    QFile::remove(path);
    return run;
}

void ThumbnailStrip10Min1080p(benchmark::State& state)
{
    // A smoke run shares the proxy case's 2 s card.
    const int seconds = bench::pick(600, 2);
    const QString path = fixtures().testCard1080p(seconds);
    QTemporaryDir dir;
    const QString out = dir.filePath("frames.raw");
    const int kFrames = (seconds + 1) / 2; // one every 2 s, from the start
    compare(
        state, QStringLiteral("Thumbnail strip, 10 min 1080p"), bench::rounds(3),
        [&] {
            return bench::measureInProcess([&] {
                const auto frames = oryn::ThumbnailCache::extract(QUrl::fromLocalFile(path), QSize(80, 45), 2.0);
                return frames && frames->size() == kFrames;
            });
        },
        QStringLiteral("ffmpeg"),
        [&] {
            return checkedBytes(
                bench::measureProcess(QStringLiteral("ffmpeg"),
                                      {"-nostdin", "-v", "error", "-i", path, "-vf", "fps=0.5,scale=160:90", "-f",
                                       "rawvideo", "-pix_fmt", "bgra", "-"},
                                      out),
                out, qint64(kFrames) * 160 * 90 * 4, QStringLiteral("ffmpeg's frames"));
        },
        QStringLiteral("ffmpeg decodes every frame as we do; its start-up is included"));
}
BENCHMARK(ThumbnailStrip10Min1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void WaveformOneHour(benchmark::State& state)
{
    const int seconds = bench::pick(3600, 10);
    const QString path = fixtures().longAacTone(seconds);
    QTemporaryDir dir;
    const QString out = dir.filePath("samples.raw");
    compare(
        state, QStringLiteral("Waveform, 1 h AAC"), bench::rounds(3),
        [&] {
            return bench::measureInProcess(
                [&] { return bool(oryn::WaveformCache::extract(QUrl::fromLocalFile(path), 2000)); });
        },
        QStringLiteral("ffmpeg"),
        [&] {
            return checkedBytes(bench::measureProcess(
                                    QStringLiteral("ffmpeg"),
                                    {"-nostdin", "-v", "error", "-i", path, "-f", "s16le", "-acodec", "pcm_s16le", "-"},
                                    out),
                                out, qint64(seconds) * 48000 * 2 * 2, QStringLiteral("ffmpeg's samples"));
        },
        QStringLiteral("ffmpeg decodes to 16-bit PCM and writes it out; its start-up is included"));
}
BENCHMARK(WaveformOneHour)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// libavformat's own probe of one file: open, read the stream parameters, close.
bool libavformatProbe(const QString& file)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(file).constData(), nullptr, nullptr) < 0)
        return false;
    const bool ok = avformat_find_stream_info(context, nullptr) >= 0 && context->nb_streams > 0;
    avformat_close_input(&context);
    return ok;
}

void ProbeSevenFilesTwentyTimes(benchmark::State& state)
{
    auto& f = fixtures();
    const QStringList files{f.indexedH264Mp4(), f.proresMov(),    f.rotatedMp4(90),  f.sineWav(48000),
                            f.aacM4a(),         f.mp3WithCover(), f.silentH264Mp4(1)};
    // A smoke run probes each file twice.
    const int times = bench::pick(20, 2);
    compare(
        state, QStringLiteral("Probe, 7 files x 20"), bench::rounds(5),
        [&] {
            return bench::measureInProcess([&] {
                bool ok = true;
                for (int round = 0; round < times; ++round)
                    for (const QString& file : files)
                        ok = oryn::MediaProbe::probeNow(QUrl::fromLocalFile(file)).has_value() && ok;
                return ok;
            });
        },
        QStringLiteral("libavformat"),
        [&] {
            bench::Run run = bench::measureInProcess([&] {
                bool ok = true;
                for (int round = 0; round < times; ++round)
                    for (const QString& file : files)
                        ok = libavformatProbe(file) && ok;
                return ok;
            });
            if (!run.ok)
                run.failure = QStringLiteral("libavformat could not probe every file");
            return run;
        },
        QStringLiteral("both in this process; ours also reads tracks, transforms and cover art"));
}
BENCHMARK(ProbeSevenFilesTwentyTimes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Random access in camera footage: one picture at a time anywhere in a 60 s 1080p
// file with a key frame every second, as scrubbing and the inspector ask. Ours keeps
// one generator open; ffmpeg starts once per picture and seeks with -ss before its
// input (exact: it decodes from the key frame to the time, as we do). Medians are
// per picture, so the peer's figure includes its start-up.
void RandomAccess60sGop30(benchmark::State& state)
{
    // 2 s of small footage (two key frames) and three pictures in a smoke run:
    // making the minute costs more than the case.
    const int seconds = bench::pick(60, 2);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(640, 360));
    const QString path = fixtures().cameraH264(seconds, size);
    QTemporaryDir dir;
    const QString out = dir.filePath("frame.raw");
    const int requests = bench::pick(10 * bench::rounds(4), 3);
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> frame(0, seconds * 30 - 1);
    std::vector<double> times;
    for (int i = 0; i < requests; ++i)
        times.push_back(frame(random) / 30.0);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto generator = oryn::VideoFrameGenerator::open(path);
        if (!generator) {
            state.SkipWithError("cannot open the footage");
            return;
        }
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg -ss"), {}};
        for (const double t : times) {
            ours.runs.push_back(bench::measureInProcess([&] {
                const auto image = (*generator)->copyImage(oryn::MediaTime::fromSeconds(t + 1.0 / 60, 90000));
                return image && image->size() == size;
            }));
            if (bench::peers())
                peer.runs.push_back(checkedBytes(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v", "error", "-ss", QString::number(t + 1.0 / 60, 'f', 4),
                                           "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgra", "-"},
                                          out),
                    out, qint64(size.width()) * size.height() * 4, QStringLiteral("ffmpeg's picture")));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["p50_ms"] = ours.medianWall() * 1000;
        bench::printComparison(QStringLiteral("Random access p50, 60 s 1080p H.264, key frame every 30"), ours, {peer},
                               {bench::Goal{QStringLiteral("ffmpeg -ss"), QStringLiteral("cpu"), 1.0}}, loadBefore,
                               QStringLiteral("%1 pictures at random times; medians per picture").arg(requests));
    }
}
BENCHMARK(RandomAccess60sGop30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
