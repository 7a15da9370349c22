// The colour pipeline against ffmpeg on the same frames: a 33-point look applied
// to 1080p pictures with tetrahedral interpolation, ours (OpenColorIO's optimised
// 8-bit processor, rows shared across the compute pool) against ffmpeg's lut3d
// filter reading the same raw frames. CPU and wall medians, ratios and the load
// average are printed as BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Platform/Media/LutTransform.h"

#include "../tests/support/LutFixtures.h"
#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

namespace bench = oryn::bench;
namespace fx = oryn::test::LutFixtures;

constexpr int kDistinctFrames = 10;

// LutApply1080p: 300 frames (ten distinct testsrc2 frames, looped) through one look.
void LutApply1080p(benchmark::State& state)
{
    const int width = bench::pick(1920, 320), height = bench::pick(1080, 180);
    const int frames = bench::pick(300, 20);
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    const QString raw =
        bench::fixtures().make(QStringLiteral("lut_bench_%1_v1.rgb").arg(size), [&](const QString& out) {
            return oryn::test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=" + size + ":r=30", "-frames:v",
                                                      QString::number(kDistinctFrames), "-pix_fmt", "rgb24", "-f",
                                                      "rawvideo", out});
        });
    const QString cube = bench::fixtures().make(QStringLiteral("lut_bench_steep_v1.cube"), [](const QString& out) {
        return fx::writeCube(out, 33, fx::steepLook);
    });
    const auto lut = oryn::LutTransform::open(cube);
    QFile file(raw);
    if (raw.isEmpty() || !lut || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot make the frames or the look");
        return;
    }
    const QByteArray bytes = file.readAll();
    const qsizetype frameBytes = qsizetype(width) * height * 3;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg lut3d"), {}};
        for (int round = 0; round < bench::rounds(3); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                // Each frame as a decoder hands it over: rgb24 into 32-bit RGB, then the look.
                for (int i = 0; i < frames; ++i) {
                    const auto* src =
                        reinterpret_cast<const uchar*>(bytes.constData()) + frameBytes * (i % kDistinctFrames);
                    QImage picture(src, width, height, width * 3, QImage::Format_RGB888);
                    QImage frame = picture.convertToFormat(QImage::Format_RGB32);
                    lut->apply(frame);
                    if (frame.isNull())
                        return false;
                }
                return true;
            }));
            peer.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                      {"-nostdin",
                                                       "-v",
                                                       "error",
                                                       "-stream_loop",
                                                       "-1",
                                                       "-f",
                                                       "rawvideo",
                                                       "-pix_fmt",
                                                       "rgb24",
                                                       "-s",
                                                       size,
                                                       "-i",
                                                       raw,
                                                       "-frames:v",
                                                       QString::number(frames),
                                                       "-vf",
                                                       "lut3d=file=" + cube + ":interp=tetrahedral",
                                                       "-f",
                                                       "null",
                                                       "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(
            QStringLiteral("LutApply1080p: %1 frames %2 through a 33-point look").arg(frames).arg(size), ours, {peer},
            {bench::Goal{QStringLiteral("ffmpeg lut3d"), QStringLiteral("cpu"), 1.0}}, loadBefore);
    }
}
BENCHMARK(LutApply1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
