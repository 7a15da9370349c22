// Half-speed slow motion against ffmpeg's minterpolate on the same work, in the
// same run: frame blending exported to H.264 (minterpolate's blend mode, encoded at
// the same settings), and optical flow rendered without encoding (its
// motion-compensated mode), with the flow's pictures judged against a ground truth:
// a pan drawn at twice the rate, every other frame dropped, slowed back to half
// speed, each in-between frame compared with the one that was dropped.
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Models/Timeline.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "../tests/support/ImageCompare.h"
#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace oryn::retimebench {
namespace {

constexpr int kFps = 30;

MediaAsset assetOf(const QString& path, QSize size, qint64 frames)
{
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = path;
    asset.frameRate = kFps;
    asset.durationFrames = frames;
    asset.width = size.width();
    asset.height = size.height();
    return asset;
}

// The whole of `asset` at half speed, made between source frames as `quality` says.
Timeline halfSpeed(const MediaAsset& asset, qint64 outputFrames, RetimerQuality quality)
{
    Clip clip;
    clip.id = QStringLiteral("slow");
    clip.assetId = asset.id;
    clip.durationFrames = outputFrames;
    clip.sourceOutFrame = outputFrames;
    clip.editDetails().speed = 0.5;
    clip.editDetails().retimerQuality = quality;
    Timeline timeline;
    timeline.frameRate = kFps;
    timeline.primaryStoryline = {clip};
    timeline.durationFrames = outputFrames;
    return timeline;
}

std::shared_ptr<const RenderGraph> graphOf(const Timeline& timeline, const MediaAsset& asset, QSize size)
{
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    return std::make_shared<const RenderGraph>(
        RenderGraphBuilder::build(timeline, QHash<QString, MediaAsset>{{asset.id, asset}}, request));
}

void RetimeBlendHalfSpeedExport(benchmark::State& state)
{
    const int seconds = bench::pick(4, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QString media = bench::cameraClips(1, seconds, size.width(), size.height()).value(0);
    // Each source frame once as it is and once mixed with the next; the last has no next.
    const qint64 outputFrames = qint64(seconds) * kFps * 2 - 2;
    const double outputSeconds = double(outputFrames) / kFps;
    const MediaAsset asset = assetOf(media, size, qint64(seconds) * kFps);
    const auto graph = graphOf(halfSpeed(asset, outputFrames, RetimerQuality::frameBlend), asset, size);

    QTemporaryDir dir;
    const QString ourOut = dir.filePath(QStringLiteral("oryn.mp4"));
    const QString peerOut = dir.filePath(QStringLiteral("ffmpeg.mp4"));
    const auto request = [&] {
        TimelineExportRequest r;
        r.pictures = graph;
        r.outputPath = ourOut;
        r.renderSizeOverride = size;
        r.exactFrameDuration = MediaTime(1, kFps);
        r.fileFormat = ExportFileFormat::mp4;
        r.qualityMode = ExportQualityMode::high;
        r.profileMode = ExportProfileMode::webOptimized;
        r.bitrateMode = ExportBitrateMode::medium;
        return r;
    };
    const qint64 limit =
        TimelineExporter::fileLengthLimit(outputSeconds, ExportBitrateMode::medium, AppPerformanceMode::balanced);
    const QString maxRate = QString::number(qint64(double(limit) * 8.0 * 0.85 / outputSeconds));
    const QStringList peer{"-nostdin",
                           "-v",
                           "error",
                           "-y",
                           "-i",
                           media,
                           "-vf",
                           QStringLiteral("setpts=2*PTS,minterpolate=fps=%1:mi_mode=blend").arg(kFps),
                           "-frames:v",
                           QString::number(outputFrames),
                           "-c:v",
                           "libx264",
                           "-preset",
                           "medium",
                           "-crf",
                           "18",
                           "-maxrate",
                           maxRate,
                           "-bufsize",
                           maxRate,
                           "-colorspace",
                           "bt709",
                           "-color_primaries",
                           "bt709",
                           "-color_trc",
                           "bt709",
                           "-an",
                           "-movflags",
                           "+faststart",
                           peerOut};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto [ours, ffmpeg] = bench::exportRounds(request, ourOut, peer, peerOut, outputFrames, outputSeconds);
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(
            QStringLiteral("RetimeBlendHalfSpeedExport, %1 s of %2p at 50 %, frame blending").arg(seconds).arg(
                size.height()),
            ours, {ffmpeg}, {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}}, loadBefore,
            QStringLiteral("ffmpeg minterpolate=mi_mode=blend; both x264 medium at CRF 18, no sound"));
    }
}
BENCHMARK(RetimeBlendHalfSpeedExport)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A pan across a test card at `rate` frames a second for `seconds`: the same motion
// at 60 fps is the ground truth of the 30 fps one's in-between frames.
QString panAt(QSize size, int rate, int seconds, bool lossless)
{
    const QString name = QStringLiteral("retime_pan_%1x%2_%3fps_%4s_%5_v1.mkv")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(rate)
                             .arg(seconds)
                             .arg(lossless ? QStringLiteral("truth") : QStringLiteral("camera"));
    return bench::fixtures().make(name, [=](const QString& out) {
        // Six pixels a frame at 30 fps on a 1080p picture, in proportion on others.
        const int speed = size.width() * 180 / 1920;
        QStringList arguments{"-f", "lavfi", "-i",
                              QStringLiteral("testsrc2=s=%1x%2:r=60:d=%3,crop=w=%4:h=%2:x='t*%5':y=0,fps=%6")
                                  .arg(size.width() * 2)
                                  .arg(size.height())
                                  .arg(seconds)
                                  .arg(size.width())
                                  .arg(speed)
                                  .arg(rate)};
        if (lossless)
            arguments << QStringList{"-c:v", "libx264", "-qp", "0", "-preset", "ultrafast"};
        else
            arguments << QStringList{"-c:v", "libx264", "-crf", "12", "-preset", "veryfast", "-g", "60"};
        arguments << QStringList{"-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709",
                                 "-color_trc",  "bt709",   out};
        return test::MediaFixtures::ffmpeg(arguments);
    });
}

// ffmpeg's per-frame PSNR (all channels, RGB) of `graph`'s output against the truth,
// over the frames in between source frames (odd ones); NaN when it cannot tell.
double peerPsnr(const QString& source, const QString& truth, const QString& interpolation, qint64 frames)
{
    QTemporaryDir dir;
    const QString stats = dir.filePath(QStringLiteral("psnr.log"));
    const QString graph = QStringLiteral("[0:v]setpts=2*PTS,%1,format=rgb24[a];[1:v]setpts=2*PTS,format=rgb24[t];"
                                         "[a][t]psnr=stats_file='%2'")
                              .arg(interpolation, stats);
    if (!test::MediaFixtures::ffmpeg(
            {"-i", source, "-i", truth, "-filter_complex", graph, "-frames:v", QString::number(frames), "-f", "null", "-"}))
        return std::nan("");
    QFile file(stats);
    if (!file.open(QIODevice::ReadOnly))
        return std::nan("");
    double sum = 0;
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // "n:1 mse_avg:… mse_r:… … psnr_avg:31.2 psnr_r:…": n counts from 1.
        const qsizetype n = line.indexOf("n:"), p = line.indexOf("psnr_avg:");
        if (n < 0 || p < 0)
            continue;
        const int index = line.mid(n + 2, line.indexOf(' ', n) - n - 2).toInt() - 1;
        if (index % 2 == 0)
            continue;
        sum += line.mid(p + 9, line.indexOf(' ', p) - p - 9).toDouble();
        ++count;
    }
    return count > 0 ? sum / count : std::nan("");
}

// Our PSNR over the same frames: the flow's pictures against the truth's.
double ourPsnr(const std::shared_ptr<const RenderGraph>& graph, QSize size, const QString& truth, qint64 frames)
{
    auto opened = VideoFrameGenerator::open(truth);
    if (!opened)
        return std::nan("");
    VideoFrameGenerator& generator = **opened;
    generator.setTolerance(MediaTime::zero(), MediaTime::zero());
    RenderGraphRenderer renderer(graph, size);
    double sum = 0;
    int count = 0;
    for (qint64 f = 1; f < frames; f += 2) {
        const QImage ours = renderer.renderFrame(f);
        const auto expected = generator.copyImage(MediaTime::fromSeconds((double(f) + 0.5) / (2.0 * kFps), 90000));
        if (ours.isNull() || !expected)
            return std::nan("");
        sum += test::psnr(ours.convertToFormat(QImage::Format_RGB32), expected->convertToFormat(QImage::Format_RGB32));
        ++count;
    }
    return count > 0 ? sum / count : std::nan("");
}

void RetimeFlowHalfSpeed(benchmark::State& state)
{
    const int seconds = bench::pick(2, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QString source = panAt(size, kFps, seconds, false);
    const QString truth = panAt(size, 2 * kFps, seconds, true);
    const qint64 outputFrames = qint64(seconds) * kFps * 2 - 2;
    const MediaAsset asset = assetOf(source, size, qint64(seconds) * kFps);
    const auto graph = graphOf(halfSpeed(asset, outputFrames, RetimerQuality::opticalFlow), asset, size);
    const QString mci = QStringLiteral("minterpolate=fps=%1:mi_mode=mci").arg(kFps);

    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        for (int round = 0; round < rounds; ++round) {
            ours.runs.push_back(bench::measureInProcess([&] {
                RenderGraphRenderer renderer(graph, size);
                for (qint64 f = 0; f < outputFrames; ++f) {
                    if (renderer.renderFrame(f).isNull())
                        return false;
                }
                return true;
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", source, "-vf",
                                               QStringLiteral("setpts=2*PTS,%1").arg(mci), "-frames:v",
                                               QString::number(outputFrames), "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        const QString task = QStringLiteral("RetimeFlowHalfSpeed, %1 s of %2p at 50 %, optical flow")
                                 .arg(seconds)
                                 .arg(size.height());
        bench::printComparison(task, ours, {ffmpeg}, {{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}},
                               loadBefore, QStringLiteral("ffmpeg minterpolate=mi_mode=mci; neither encodes"));
        // Quality, untimed: the in-between frames against the ones dropped.
        const double our = ourPsnr(graph, size, truth, outputFrames);
        state.counters["oryn_psnr_db"] = our;
        if (bench::peers()) {
            const double their = peerPsnr(source, truth, mci, outputFrames);
            state.counters["ffmpeg_psnr_db"] = their;
            std::printf("  in-between frames against the truth: oryn %.2f dB, ffmpeg mci %.2f dB\n", our, their);
            bench::judgeAtMost(QStringLiteral("RetimeFlowHalfSpeed: PSNR short of ffmpeg mci's (dB)"), their - our,
                               1.0, QStringLiteral("dB"));
        }
    }
}
BENCHMARK(RetimeFlowHalfSpeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace oryn::retimebench
