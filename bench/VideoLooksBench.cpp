// The film look and lens correction stages on 1080p frames against ffmpeg's
// nearest filters on the same frames: noise for the grain, gblur blended back for
// the halation, vignette and lenscorrection.

#include "BenchHarness.h"
#include "BenchMedia.h"

#include "Core/Engine/Picture/FilmLookNode.h"
#include "Core/Engine/Picture/LensCorrectionNode.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

namespace bench = oryn::bench;
using namespace oryn;

// Must match the number of frames ffmpeg writes into the raw file, because the draw loop wraps its
// offset by this count and a larger value would read past the end of the buffer.
constexpr int kDistinctFrames = 10;

// FilmLookLens1080p: 60 frames (ten distinct testsrc2 frames, looped) through grain,
// halation, vignette and a lens correction.
void FilmLookLens1080p(benchmark::State& state)
{
    const int width = bench::pick(1920, 320), height = bench::pick(1080, 180);
    const int frames = bench::pick(60, 4);
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    // The name carries the frame size, so a smoke run's 320x180 frames and the full 1920x1080 ones
    // never share a file.
    const QString raw =
        bench::fixtures().make(QStringLiteral("looks_bench_%1_v1.rgb").arg(size), [&](const QString& out) {
            return oryn::test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=" + size + ":r=30", "-frames:v",
                                                      QString::number(kDistinctFrames), "-pix_fmt", "rgb24", "-f",
                                                      "rawvideo", out});
        });
    QFile file(raw);
    if (raw.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot make the frames");
        return;
    }
    // Loaded whole before any timing, about 62 MB at 1080p, so our rounds measure drawing without
    // disk reads.
    const QByteArray bytes = file.readAll();
    // Rows are packed RGB24 without padding: 1920 * 1080 * 3 = 6,220,800 bytes a frame.
    const qsizetype frameBytes = qsizetype(width) * height * 3;
    FilmLookSettings look;
    look.enabled = true;
    look.grainAmount = 0.2;
    look.grainSize = 1.5;
    look.halationAmount = 0.3;
    look.halationRadius = 60;
    look.vignetteAmount = 0.4;
    LensCorrectionSettings lens;
    lens.enabled = true;
    lens.distortionAmount = -0.2;
    lens.scaleToFit = false;
    // Shared by all rounds; the draw loop changes only its clipFrame.
    NodeContext context{QSize(width, height), QSizeF(width, height)};
    context.clipID = QStringLiteral("bench");
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg filters"), {}};
        // Ours and the peer take turns within a round, so both meet about the same machine load.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                for (int i = 0; i < frames; ++i) {
                    // Frame 13 of 60 reuses picture 3, which starts at byte 18,662,400.
                    const auto* src =
                        reinterpret_cast<const uchar*>(bytes.constData()) + frameBytes * (i % kDistinctFrames);
                    // The first QImage only wraps the buffer, so bytes must outlive it; the
                    // conversion makes the copy that is drawn on, and its cost counts in our time.
                    const QImage picture = QImage(src, width, height, width * 3, QImage::Format_RGB888)
                                               .convertToFormat(QImage::Format_RGB32);
                    // Takes the running index, not the wrapped one, so a repeated picture still
                    // has its own frame number.
                    context.clipFrame = i;
                    // Lens correction comes before the look, the order the peer's filter graph
                    // also follows.
                    const QImage out =
                        FilmLookNode::draw(LensCorrectionNode::draw(picture, lens, context), look, context);
                    if (out.isNull())
                        return false;
                }
                return true;
            }));
            // The peer loops the same raw file endlessly and stops after the same number of
            // frames; its null output keeps encoding out of the comparison.
            if (bench::peers())
                peer.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"),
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
                     "-filter_complex",
                     "format=gbrp,lenscorrection=k1=-0.1:i=bilinear,split[a][b];[b]gblur=sigma=30[h];"
                     "[a][h]blend=all_mode=screen:all_opacity=0.3,vignette,noise=alls=8:allf=t",
                     "-f",
                     "null",
                     "-"}));
        }
        // Leaves before any median is reported, so a failed draw gives no time and no verdict.
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        // UseManualTime makes this the reported time: the median round of ours, without setup or
        // the peer's runs.
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(QStringLiteral("FilmLookLens1080p: %1 frames %2 through film look and lens correction")
                                   .arg(frames)
                                   .arg(size),
                               ours, {peer},
                               {bench::Goal{QStringLiteral("ffmpeg filters"), QStringLiteral("cpu"), 1.3}}, loadBefore);
    }
}
// One iteration is enough because the rounds inside it do the repeating.
BENCHMARK(FilmLookLens1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
