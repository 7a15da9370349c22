// Media tasks against FFmpeg on the same generated files: thumbnail strips and
// waveforms against the ffmpeg CLI doing the same decoding (whole processes, their
// outputs checked), and probing against libavformat in this same process (so no
// process start-up is counted). CPU and wall medians, ratios and the load average
// are printed as BenchHarness.h describes.

#include "BenchHarness.h"

#include "Media/MediaProbe.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"

#include "../tests/support/MediaFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using oryn::test::MediaFixtures;
namespace bench = oryn::bench;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                                  + QStringLiteral("/fixtures"));
    return instance;
}

// Runs ours and the peer `rounds` times, interleaved, then prints the comparison.
void compare(benchmark::State& state, const QString& task, int rounds, const std::function<bench::Run()>& ours,
             const QString& peerName, const std::function<bench::Run()>& peer, const QString& notes)
{
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool a{QStringLiteral("oryn"), {}}, b{peerName, {}};
        for (int i = 0; i < rounds; ++i) {
            a.runs.push_back(ours());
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
    const int seconds = bench::pick(600, 20);
    const QString path = fixtures().testCard1080p(seconds);
    QTemporaryDir dir;
    const QString out = dir.filePath("frames.raw");
    const int kFrames = seconds / 2; // one every 2 s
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
    const int seconds = bench::pick(3600, 60);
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
    compare(
        state, QStringLiteral("Probe, 7 files x 20"), bench::rounds(5),
        [&] {
            return bench::measureInProcess([&] {
                bool ok = true;
                for (int round = 0; round < 20; ++round)
                    for (const QString& file : files)
                        ok = oryn::MediaProbe::probeNow(QUrl::fromLocalFile(file)).has_value() && ok;
                return ok;
            });
        },
        QStringLiteral("libavformat"),
        [&] {
            bench::Run run = bench::measureInProcess([&] {
                bool ok = true;
                for (int round = 0; round < 20; ++round)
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

} // namespace
