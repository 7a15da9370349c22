// The "Animated GIF" publishing preset: 20 s (a smoke run 2 s) of a 640×360
// 30 fps test card exported as a 15 fps GIF with a generated palette and
// Floyd–Steinberg dithering, against ffmpeg's palettegen / paletteuse on the same
// file at the same rate (its own default dither). CPU and wall medians, ratios and
// the load average are printed as BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Publish/QueueExportPreset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/Publishing/PublishExportRun.h"
#include "Export/TimelineExporter.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;
using oryn::test::MediaFixtures;

// Whole frames per second of the card. The "rate=30" in cardSource() is written out by hand, so
// the two must change together or the asset's frame count no longer fits the file.
constexpr int kFps = 30;

// Makes the H.264 card through the shared fixture cache. The length is part of the file name, so a
// 2 s smoke card and a 20 s card are separate files. The caller takes an empty path as failure.
QString cardSource(int seconds)
{
    return bench::fixtures().make(
        QStringLiteral("gif_card_640x360p30_%1s_v1.mp4").arg(seconds), [=](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=640x360:rate=30:duration=%1").arg(seconds), "-c:v",
                 "libx264", "-preset", "veryfast", "-crf", "16", "-pix_fmt", "yuv420p", out});
        });
}

void ExportAnimatedGif(benchmark::State& state)
{
    const int seconds = bench::pick(20, 2);
    const QString source = cardSource(seconds);
    QTemporaryDir dir;
    if (source.isEmpty() || !dir.isValid()) {
        state.SkipWithError("cannot make the source");
        return;
    }
    oryn::MediaAsset asset;
    asset.id = asset.name = QStringLiteral("card");
    asset.filePath = source;
    asset.frameRate = kFps;
    // Widened to qint64 before multiplying: 20 s gives 600 frames, a smoke run 60. The clip and
    // the timeline take the same count, so the whole card is exported once.
    asset.durationFrames = qint64(seconds) * kFps;
    asset.width = 640;
    asset.height = 360;
    const QHash<QString, oryn::MediaAsset> assets{{asset.id, asset}};
    oryn::Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    clip.durationFrames = asset.durationFrames;
    clip.sourceOutFrame = asset.durationFrames;
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    timeline.primaryStoryline = {clip};
    timeline.durationFrames = asset.durationFrames;

    const QString ourOut = dir.path() + QStringLiteral("/oryn.gif");
    const QString peerOut = dir.path() + QStringLiteral("/ffmpeg.gif");
    // Each call builds a new request, render graph included, so nothing is carried over from an
    // earlier export.
    const auto request = [&] {
        oryn::TimelineExportRequest r;
        oryn::RenderGraphBuilder::Request build;
        build.projectSize = QSize(640, 360);
        r.pictures =
            std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, build));
        r.outputPath = ourOut;
        (void)oryn::PublishExportRun::configure(r, oryn::QueueExportPreset::gif);
        return r;
    };
    const int rate = oryn::PublishExportRun::kGifFramesPerSecond;
    // The frame rate is lowered before the split, so the palette is drawn from exactly the frames
    // that are then dithered. "-loop 0" makes the GIF repeat without end.
    const QStringList peer{
        "-nostdin", "-v",   "error", "-y",
        "-i",       source, "-vf",   QStringLiteral("fps=%1,split[a][b];[a]palettegen[p];[b][p]paletteuse").arg(rate),
        "-loop",    "0",    peerOut};
    // Counted at the GIF's rate, not the card's: at 15 fps, 20 s make 300 frames.
    const qint64 frames = qint64(seconds) * rate;
    const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.5}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto [ours, ffmpeg] = bench::exportRounds(request, ourOut, peer, peerOut, frames, seconds, goals);
        // Only our own failure stops the benchmark here. When ffmpeg ran and failed,
        // printComparison() prints no ratio and records the goal as not met.
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(QStringLiteral("%1 s of 640×360 H.264 to a %2 fps animated GIF").arg(seconds).arg(rate),
                               ours, {ffmpeg}, goals, loadBefore,
                               QStringLiteral("a palette of 256 colours for the clip, dithered (ours Floyd–Steinberg, "
                                              "ffmpeg its default sierra2_4a)"));
    }
}
// Manual time reports our median wall time; the loop's own time would include ffmpeg's runs. One
// iteration is enough because exportRounds() repeats the exports.
BENCHMARK(ExportAnimatedGif)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
