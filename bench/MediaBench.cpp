// Whole-task comparisons against the ffmpeg tools on the same generated files.
// Each case reports oryn_s, cli_s and ratio = oryn_s / cli_s (below 1: we are faster).

#include "Media/MediaProbe.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"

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

template <class Ours, class Theirs>
void compare(benchmark::State& state, Ours ours, Theirs theirs)
{
    double oursTotal = 0, theirsTotal = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ours();
        const double a = timer.nsecsElapsed() / 1e9;
        timer.restart();
        theirs();
        const double b = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(a);
        oursTotal += a;
        theirsTotal += b;
    }
    state.counters["oryn_s"] = oursTotal / double(state.iterations());
    state.counters["cli_s"] = theirsTotal / double(state.iterations());
    state.counters["ratio"] = theirsTotal > 0 ? oursTotal / theirsTotal : 0;
}

void ThumbnailStrip10Min1080p(benchmark::State& state)
{
    const QString path = fixtures().testCard1080p(600);
    compare(
        state,
        [&] {
            const auto frames = oryn::ThumbnailCache::extract(QUrl::fromLocalFile(path), QSize(80, 45), 2.0);
            if (!frames || frames->size() != 300)
                state.SkipWithError("thumbnail strip failed");
        },
        [&] {
            MediaFixtures::run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-vf",
                "fps=0.5,scale=160:90", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
        });
}
BENCHMARK(ThumbnailStrip10Min1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void WaveformOneHour(benchmark::State& state)
{
    const QString path = fixtures().longAacTone(3600);
    compare(
        state,
        [&] {
            if (!oryn::WaveformCache::extract(QUrl::fromLocalFile(path), 2000))
                state.SkipWithError("waveform failed");
        },
        [&] {
            MediaFixtures::run(QStringLiteral("ffmpeg"),
                {"-nostdin", "-v", "error", "-i", path, "-f", "s16le", "-acodec", "pcm_s16le", "-"});
        });
}
BENCHMARK(WaveformOneHour)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void ProbeSevenFilesTwentyTimes(benchmark::State& state)
{
    auto& f = fixtures();
    const QStringList files{f.indexedH264Mp4(), f.proresMov(), f.rotatedMp4(90), f.sineWav(48000), f.aacM4a(),
        f.mp3WithCover(), f.silentH264Mp4(1)};
    compare(
        state,
        [&] {
            for (int round = 0; round < 20; ++round)
                for (const QString& file : files)
                    benchmark::DoNotOptimize(oryn::MediaProbe::probeNow(QUrl::fromLocalFile(file)));
        },
        [&] {
            for (int round = 0; round < 20; ++round)
                for (const QString& file : files)
                    MediaFixtures::run(QStringLiteral("ffprobe"),
                        {"-v", "error", "-show_format", "-show_streams", "-of", "json", file});
        });
}
BENCHMARK(ProbeSevenFilesTwentyTimes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
