// The colour pipeline against ffmpeg on the same frames: a 33-point look applied
// to 1080p pictures with tetrahedral interpolation, ours (OpenColorIO's optimised
// 8-bit processor, rows shared across the compute pool) against ffmpeg's lut3d
// filter reading the same raw frames; and a whole export through a grade, two looks
// and a secondary against ffmpeg's eq, lut3d, lut3d and libx264. CPU and wall
// medians, ratios and the load average are printed as BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/LutTransform.h"

#include "../tests/support/LutFixtures.h"
#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;
namespace fx = oryn::test::LutFixtures;

// Sets both the length of the raw file and the point where the loop wraps, so the two can't drift
// apart. CurvesApply1080p uses the same file name with a constant of its own; a new count here
// needs the same change there, or a new name.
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
    // 33 points along each of three axes make 33 * 33 * 33 = 35,937 entries. Both sides are given
    // this one file, so they apply the same look.
    const QString cube = bench::fixtures().make(QStringLiteral("lut_bench_steep_v1.cube"), [](const QString& out) {
        return fx::writeCube(out, 33, fx::steepLook);
    });
    // Opened once, ahead of the timing, so our figure covers applying the look and not loading it.
    const auto lut = oryn::LutTransform::open(cube);
    QFile file(raw);
    // An empty path means that the fixture could not be made. The look is checked here as well,
    // since the loop uses it without asking again.
    if (raw.isEmpty() || !lut || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot make the frames or the look");
        return;
    }
    const QByteArray bytes = file.readAll();
    // The width is widened before the product is taken, so the size and the offsets worked out
    // from it are qsizetype and not int. A 1920x1080 frame has 6,220,800 bytes.
    const qsizetype frameBytes = qsizetype(width) * height * 3;
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg lut3d"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg lut3d"), QStringLiteral("cpu"), 1.0}};
        // The same goals decide here whether another round is needed and are printed with the
        // result, so both go by one limit.
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                // Each frame as a decoder hands it over: rgb24 into 32-bit RGB, then the look.
                for (int i = 0; i < frames; ++i) {
                    // Frames 0, 10 and 20 read the same bytes; the remainder keeps the offset
                    // within the pictures the file holds.
                    const auto* src =
                        reinterpret_cast<const uchar*>(bytes.constData()) + frameBytes * (i % kDistinctFrames);
                    QImage picture(src, width, height, width * 3, QImage::Format_RGB888);
                    // The picture above only borrows the file's bytes, while the converted frame
                    // has pixels of its own. The look therefore never changes the source, and each
                    // repeat of a picture costs the same work.
                    QImage frame = picture.convertToFormat(QImage::Format_RGB32);
                    lut->apply(frame);
                    if (frame.isNull())
                        return false;
                }
                return true;
            }));
            // ffmpeg loops the raw file without end and is stopped by -frames:v, so both sides
            // process the same number of frames. Its null output keeps encoding out of the
            // comparison.
            if (bench::peers())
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
        // The benchmark's own report shows wall time; this counter puts the CPU median next to it.
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(
            QStringLiteral("LutApply1080p: %1 frames %2 through a 33-point look").arg(frames).arg(size), ours, {peer},
            goals, loadBefore);
    }
}
BENCHMARK(LutApply1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// W10: 60 s of 1080p30 (1 s of 320x180 in a smoke run) exported through a grade,
// two looks of the LUT stack and one secondary, against ffmpeg grading with eq and
// applying the same two look files with lut3d (tetrahedral), both into libx264.
void W10_Export60sLutStack(benchmark::State& state)
{
    const int seconds = bench::pick(60, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QStringList clips = bench::cameraClips(1, seconds, size.width(), size.height());
    QTemporaryDir dir;
    oryn::MediaAsset asset;
    asset.id = QStringLiteral("A");
    // value(0) gives an empty string when the list is empty, so this may stand ahead of the check
    // below, where clips[0] could not.
    asset.filePath = clips.value(0);
    asset.frameRate = 30;
    asset.width = size.width();
    asset.height = size.height();
    // 60 s at 30 fps are 1800 frames, and a smoke run has 30. Asset, clip, timeline and the check
    // of the finished movie all have to use this count.
    asset.durationFrames = seconds * 30;
    oryn::Clip c;
    c.id = QStringLiteral("c");
    c.assetId = asset.id;
    c.type = oryn::NLEClipType::video;
    c.durationFrames = seconds * 30;
    c.sourceOutFrame = c.durationFrames;
    QStringList cubes;
    // The order matters: isEmpty() guards clips[0], and addColourChain is reached only when there
    // is a clip. It is handed the clip and the list of look files, so both are ready for use only
    // after this line.
    if (clips.isEmpty() || clips[0].isEmpty() || !bench::addColourChain(c, cubes) || !dir.isValid()) {
        state.SkipWithError("cannot make the clip or find the looks");
        return;
    }
    oryn::Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = c.durationFrames;
    // The clip is copied into the timeline, so this has to follow addColourChain; a change made to
    // the clip later would not reach the export.
    timeline.primaryStoryline = {c};
    const QHash<QString, oryn::MediaAsset> assets{{asset.id, asset}};
    // Builds a new render graph on each call. The call is made inside the measured block, so
    // building the graph counts in our time. Picture and sound come from the same timeline and
    // assets.
    const auto request = [&](const QString& out) {
        oryn::RenderGraphBuilder::Request build;
        build.projectSize = size;
        oryn::TimelineExportRequest r;
        r.outputPath = out;
        r.preset = oryn::ExportPreset::youtube16x9;
        r.fileFormat = oryn::ExportFileFormat::mp4;
        r.qualityMode = oryn::ExportQualityMode::high;
        r.frameRate = oryn::ExportFrameRate::fps30;
        // Ties the output to the size of the source clip, whatever the preset is, so a smoke run
        // exports 320x180 like the ffmpeg side.
        r.renderSizeOverride = size;
        r.pictures =
            std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, build));
        r.soundTimeline = timeline;
        r.soundAssets = assets;
        return r;
    };
    // Both movies go through the same check with the same expected figures, 1800 frames and 60 s
    // in a full run. It is given a run that has already been measured, so the check itself adds
    // nothing to the times.
    const auto checked = [&](bench::Run run, const QString& out) {
        return bench::checkedMovie(std::move(run), out, seconds * 30, seconds, 2);
    };
    // Made from the list that addColourChain was given, so it has to come after that call; this is
    // how ffmpeg gets the same look files.
    const QString filter = bench::colourChainFilter(cubes);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, peer{QStringLiteral("ffmpeg eq+lut3d+lut3d"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg eq+lut3d+lut3d"), QStringLiteral("cpu"), 1.3}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &peer}, goals); ++round) {
            // The path is the same in every round, so each one writes over the movie of the last.
            // The peer does likewise and needs -y for it, because ffmpeg can't ask when run with
            // -nostdin.
            const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
            ours.runs.push_back(checked(bench::measureInProcess([&] {
                                            const auto result = oryn::bench::runExport(request(ourOut));
                                            // Only true or false leaves the measured block, so the
                                            // reason for a failed export is printed here or it
                                            // would be lost.
                                            if (!result)
                                                std::printf("oryn export failed: %s\n",
                                                            qPrintable(result.error().description()));
                                            return bool(result);
                                        }),
                                        ourOut));
            const QString peerOut = dir.filePath(QStringLiteral("peer.mp4"));
            // The peer encodes sound to AAC as well as picture, since our request carries a sound
            // timeline too.
            if (bench::peers())
                peer.runs.push_back(checked(
                    bench::measureProcess(QStringLiteral("ffmpeg"),
                                          {"-nostdin", "-v",      "error",   "-y",      "-i",     clips[0], "-vf",
                                           filter,     "-c:v",    "libx264", "-preset", "medium", "-crf",   "18",
                                           "-pix_fmt", "yuv420p", "-c:a",    "aac",     "-b:a",   "192k",   peerOut}),
                    peerOut));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(QStringLiteral("W10_Export60sLutStack: %1 s %2x%3, grade + two LUTs + a secondary")
                                   .arg(seconds)
                                   .arg(size.width())
                                   .arg(size.height()),
                               ours, {peer}, goals, loadBefore);
    }
}
// A single iteration, as the rounds inside do the repeating. The reported time is the median wall
// time of our exports, without the peer's runs or the making of the clip.
BENCHMARK(W10_Export60sLutStack)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
