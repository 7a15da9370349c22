// Half-speed slow motion against ffmpeg's minterpolate on the same work, in the
// same run: frame blending exported to H.264 (minterpolate's blend mode, encoded at
// the same settings), frame blending's pictures without the encoder (for an
// encoder and for the viewer), and optical flow rendered without encoding (its
// motion-compensated mode), with the flow's pictures judged against a ground truth:
// a pan drawn at twice the rate, every other frame dropped, slowed back to half
// speed, each in-between frame compared with the one that was dropped.
#include "BenchMedia.h"
#include "ExportRounds.h"
#include "HeadlineSet.h"

#include "../tests/support/ImageCompare.h"
#include "../tests/support/MediaFixtures.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace oryn::retimebench {
namespace {

constexpr int kFps = 30;
// Code values of mean luma change two encodings of the same still pictures may differ by.
constexpr double kEncoderNoise = 0.05;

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

// How steady a movie's pictures are: the mean change of the mean luma level from
// one frame to the next (a level that alternates shows as flicker) and the mean
// luma change of a pixel, from ffmpeg's signal statistics of the decoded movie.
struct Steadiness {
    double levelChange = std::nan("");
    double pixelChange = std::nan("");
};

std::vector<double> lumaMeans(const QString& movie, const QString& before)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("levels.txt"));
    const QString filter =
        QStringLiteral("%1signalstats,metadata=print:key=lavfi.signalstats.YAVG:file='%2'").arg(before, log);
    if (!test::MediaFixtures::ffmpeg({"-i", movie, "-vf", filter, "-f", "null", "-"}))
        return {};
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<double> means;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (const qsizetype at = line.indexOf("YAVG="); at >= 0)
            means.push_back(line.mid(at + 5).trimmed().toDouble());
    }
    return means;
}

Steadiness steadinessOf(const QString& movie)
{
    Steadiness s;
    const std::vector<double> levels = lumaMeans(movie, {});
    if (levels.size() > 1) {
        double sum = 0;
        for (size_t f = 1; f < levels.size(); ++f)
            sum += std::abs(levels[f] - levels[f - 1]);
        s.levelChange = sum / double(levels.size() - 1);
    }
    // The first frame's difference is with nothing before it.
    const std::vector<double> changes = lumaMeans(movie, QStringLiteral("tblend=all_mode=difference,"));
    if (changes.size() > 1) {
        double sum = 0;
        for (size_t f = 1; f < changes.size(); ++f)
            sum += changes[f];
        s.pixelChange = sum / double(changes.size() - 1);
    }
    return s;
}

double megabitsPerSecond(const QString& movie, double seconds)
{
    return double(QFileInfo(movie).size()) * 8.0 / 1e6 / seconds;
}

// Our half-speed blended export of `media` and ffmpeg's, at the same settings.
struct BlendExport {
    qint64 outputFrames = 0;
    double outputSeconds = 0;
    std::shared_ptr<const RenderGraph> graph;
    QString ourOut;
    QString peerOut;
    QStringList peer;

    TimelineExportRequest request() const
    {
        TimelineExportRequest r;
        r.pictures = graph;
        r.outputPath = ourOut;
        r.renderSizeOverride = graph->projectSize;
        r.exactFrameDuration = MediaTime(1, kFps);
        r.fileFormat = ExportFileFormat::mp4;
        r.qualityMode = ExportQualityMode::high;
        r.profileMode = ExportProfileMode::webOptimized;
        r.bitrateMode = ExportBitrateMode::medium;
        return r;
    }
};

BlendExport blendExport(const QString& media, QSize size, int seconds, const QString& dir)
{
    BlendExport e;
    // Each source frame once as it is and once mixed with the next; the last has no next.
    e.outputFrames = qint64(seconds) * kFps * 2 - 2;
    e.outputSeconds = double(e.outputFrames) / kFps;
    const MediaAsset asset = assetOf(media, size, qint64(seconds) * kFps);
    e.graph = graphOf(halfSpeed(asset, e.outputFrames, RetimerQuality::frameBlend), asset, size);
    e.ourOut = dir + QStringLiteral("/oryn.mp4");
    e.peerOut = dir + QStringLiteral("/ffmpeg.mp4");
    const qint64 limit =
        TimelineExporter::fileLengthLimit(e.outputSeconds, ExportBitrateMode::medium, AppPerformanceMode::balanced);
    const QString maxRate =
        QString::number(TimelineExporter::peakVideoBitrate(limit, e.outputSeconds, e.outputFrames, false));
    e.peer = QStringList{"-nostdin",
                         "-v",
                         "error",
                         "-y",
                         "-i",
                         media,
                         "-vf",
                         QStringLiteral("setpts=2*PTS,minterpolate=fps=%1:mi_mode=blend").arg(kFps),
                         "-frames:v",
                         QString::number(e.outputFrames),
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
                         e.peerOut};
    return e;
}

// Untimed: one movie of each, kept for how steady its pictures are and what the
// encoder spent on them; judged (on a still shot) when `judged` names the goal.
void printSteadiness(const BlendExport& e, const QString& shot, const QString& judged = {})
{
    const auto exported = bench::runExport(e.request());
    if (!exported || !test::MediaFixtures::ffmpeg(e.peer.mid(4))) {
        std::printf("  %s: steadiness not measured, an export failed\n", qPrintable(shot));
        return;
    }
    const Steadiness our = steadinessOf(e.ourOut), their = steadinessOf(e.peerOut);
    std::printf("  %s, frame to frame: mean level change oryn %.3f, ffmpeg %.3f; pixel change oryn %.3f, ffmpeg "
                "%.3f; bit rate oryn %.2f Mb/s, ffmpeg %.2f Mb/s\n",
                qPrintable(shot), our.levelChange, their.levelChange, our.pixelChange, their.pixelChange,
                megabitsPerSecond(e.ourOut, e.outputSeconds), megabitsPerSecond(e.peerOut, e.outputSeconds));
    if (!judged.isEmpty())
        bench::judgeAtMost(judged, our.pixelChange, their.pixelChange + kEncoderNoise, QStringLiteral("code values"));
    QFile::remove(e.ourOut);
    QFile::remove(e.peerOut);
}

// A still shot of colour bars, coded as a camera would.
QString stillBars(QSize size, int seconds)
{
    const QString name =
        QStringLiteral("retime_still_bars_%1x%2_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds);
    return bench::fixtures().make(name, [=](const QString& out) {
        return test::MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             QStringLiteral("smptehdbars=s=%1x%2:r=30:d=%3").arg(size.width()).arg(size.height()).arg(seconds), "-c:v",
             "libx264", "-crf", "12", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-colorspace", "bt709",
             "-color_primaries", "bt709", "-color_trc", "bt709", out});
    });
}

void RetimeBlendHalfSpeedExport(benchmark::State& state)
{
    const int seconds = bench::pick(4, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QString media = bench::cameraClips(1, seconds, size.width(), size.height()).value(0);
    QTemporaryDir dir;
    const BlendExport e = blendExport(media, size, seconds, dir.path());
    const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto [ours, ffmpeg] = bench::exportRounds([&] { return e.request(); }, e.ourOut, e.peer, e.peerOut,
                                                  e.outputFrames, e.outputSeconds, goals);
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        const QString task = QStringLiteral("RetimeBlendHalfSpeedExport, %1 s of %2p at 50 %, frame blending")
                                 .arg(seconds)
                                 .arg(size.height());
        bench::printComparison(
            task, ours, {ffmpeg}, goals, loadBefore,
            QStringLiteral("ffmpeg minterpolate=mi_mode=blend; both x264 medium at CRF 18, no sound"));
        if (!bench::peers())
            continue;
        printSteadiness(e, QStringLiteral("camera clip"));
        const BlendExport still = blendExport(stillBars(size, seconds), size, seconds, dir.path());
        printSteadiness(still, QStringLiteral("still shot"),
                        QStringLiteral("RetimeBlendHalfSpeedExport: still shot's frame-to-frame luma change, "
                                       "at most ffmpeg's + %1")
                            .arg(kEncoderNoise));
    }
}
BENCHMARK(RetimeBlendHalfSpeedExport)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Every picture of the same blended half speed as the encoder would receive it,
// and as the viewer draws it, without the encoder that takes nine tenths of the
// export's time: the retiming's own cost against minterpolate's, each tool
// decoding the same camera clip. ffmpeg's pictures stay 4:2:0 for the encoder's
// kind and go to RGB for the viewer's.
void RetimeBlendHalfSpeedPictures(benchmark::State& state)
{
    const int seconds = bench::pick(4, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QString media = bench::cameraClips(1, seconds, size.width(), size.height()).value(0);
    const qint64 outputFrames = qint64(seconds) * kFps * 2 - 2;
    const MediaAsset asset = assetOf(media, size, qint64(seconds) * kFps);
    const auto graph = graphOf(halfSpeed(asset, outputFrames, RetimerQuality::frameBlend), asset, size);
    const QString blend = QStringLiteral("setpts=2*PTS,minterpolate=fps=%1:mi_mode=blend").arg(kFps);
    const auto peer = [&](const QString& after) {
        return bench::measureProcess(QStringLiteral("ffmpeg"),
                                     {"-nostdin", "-v", "error", "-i", media, "-an", "-vf", blend + after, "-frames:v",
                                      QString::number(outputFrames), "-f", "null", "-"});
    };
    const auto forEncoder = [&] {
        RenderGraphRenderer renderer(graph, size);
        for (qint64 f = 0; f < outputFrames; ++f) {
            if (renderer.drawPicture(renderer.prepare(f, true)).isNull())
                return false;
        }
        return true;
    };
    struct Kind {
        QString what;
        std::function<bool()> ours;
        QString peerAfter;
    };
    const std::vector<Kind> kinds{
        {QStringLiteral("for the encoder"), forEncoder, {}},
        {QStringLiteral("for the viewer"), [&] { return bench::renderEveryFrame(graph, size, outputFrames); },
         QStringLiteral(",format=bgr0")},
    };
    const int rounds = bench::rounds(3);
    for (auto _ : state) {
        for (const Kind& kind : kinds) {
            const QString loadBefore = bench::loadAverage();
            bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
            const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
            for (int round = 0; !bench::roundsSettled(round, rounds, {&ours, &ffmpeg}, goals); ++round) {
                ours.runs.push_back(bench::measureInProcess(kind.ours));
                if (bench::peers())
                    ffmpeg.runs.push_back(peer(kind.peerAfter));
            }
            if (!ours.allOk()) {
                state.SkipWithError(qPrintable(ours.firstFailure()));
                return;
            }
            if (kind.peerAfter.isEmpty()) {
                state.SetIterationTime(ours.medianWall());
                state.counters["oryn_cpu_s"] = ours.medianCpu();
            }
            const QString task = QStringLiteral("RetimeBlendHalfSpeedPictures %1, %2 s of %3p at 50 %, frame blending")
                                     .arg(kind.what)
                                     .arg(seconds)
                                     .arg(size.height());
            bench::printComparison(task, ours, {ffmpeg}, goals, loadBefore,
                                   QStringLiteral("ffmpeg minterpolate=mi_mode=blend%1; neither encodes")
                                       .arg(kind.peerAfter.isEmpty() ? QString() : QStringLiteral(", then RGB")));
        }
    }
}
BENCHMARK(RetimeBlendHalfSpeedPictures)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A pan across a test card at `rate` frames a second for `seconds`: the same motion
// at 60 fps is the ground truth of the 30 fps one's in-between frames.
/// How a camera codes the pan: its matrix (ffmpeg's name for matrix, primaries and
/// transfer), x264's quality and speed.
struct PanCoding {
    QString matrix = QStringLiteral("bt709");
    int crf = 12;
    QString preset = QStringLiteral("veryfast");
};

QString panAt(QSize size, int rate, int seconds, bool lossless, const PanCoding& coding = {})
{
    const bool plain = coding.matrix == QLatin1String("bt709") && coding.crf == 12;
    const QString name =
        QStringLiteral("retime_pan_%1x%2_%3fps_%4s_%5%6_v1.mkv")
            .arg(size.width())
            .arg(size.height())
            .arg(rate)
            .arg(seconds)
            .arg(lossless ? QStringLiteral("truth") : QStringLiteral("camera"))
            .arg(plain ? QString()
                       : QStringLiteral("_%1_crf%2_%3").arg(coding.matrix).arg(coding.crf).arg(coding.preset));
    return bench::fixtures().make(name, [=](const QString& out) {
        // Six pixels a frame at 30 fps on a 1080p picture, in proportion on others.
        const int speed = size.width() * 180 / 1920;
        // Drawn in RGB and put into Y'CbCr by the camera's matrix.
        const QString intoMatrix = plain
            ? QString()
            : QStringLiteral(",format=rgb24,scale=out_color_matrix=%1:out_range=tv")
                  .arg(coding.matrix == QLatin1String("bt709") ? QStringLiteral("bt709") : QStringLiteral("bt601"));
        QStringList arguments{"-f", "lavfi", "-i",
                              QStringLiteral("testsrc2=s=%1x%2:r=60:d=%3,crop=w=%4:h=%2:x='t*%5':y=0,fps=%6%7")
                                  .arg(size.width() * 2)
                                  .arg(size.height())
                                  .arg(seconds)
                                  .arg(size.width())
                                  .arg(speed)
                                  .arg(rate)
                                  .arg(intoMatrix)};
        if (lossless)
            arguments << QStringList{"-c:v", "libx264", "-qp", "0", "-preset", "ultrafast"};
        else
            arguments << QStringList{"-c:v",    "libx264",     "-crf", QString::number(coding.crf),
                                     "-preset", coding.preset, "-g",   "60"};
        arguments << QStringList{"-pix_fmt",    "yuv420p",          "-colorspace",
                                 coding.matrix, "-color_primaries", coding.matrix,
                                 "-color_trc",  coding.matrix,      out};
        return test::MediaFixtures::ffmpeg(arguments);
    });
}

// ffmpeg's mean PSNR (all channels, RGB) of its `interpolation` of `source` at half
// speed against the truth, over the frames between source frames (odd ones); NaN
// when it cannot tell.
double peerPsnr(const QString& source, const QString& truth, const QString& interpolation, qint64 frames)
{
    QTemporaryDir dir;
    const QString stats = dir.filePath(QStringLiteral("psnr.log"));
    const QString graph = QStringLiteral("[0:v]setpts=2*PTS,%1,format=rgb24[a];[1:v]setpts=2*PTS,format=rgb24[t];"
                                         "[a][t]psnr=stats_file='%2'")
                              .arg(interpolation, stats);
    if (!test::MediaFixtures::ffmpeg({"-i", source, "-i", truth, "-filter_complex", graph, "-frames:v",
                                      QString::number(frames), "-f", "null", "-"}))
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
        // The kernel's share of the CPU time beside the CPU itself: frames that reuse
        // their memory rather than touching fresh pages.
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0},
                                             {QStringLiteral("ffmpeg"), QStringLiteral("kernel share"), 1.5}};
        for (int round = 0; !bench::roundsSettled(round, rounds, {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(
                bench::measureInProcess([&] { return bench::renderEveryFrame(graph, size, outputFrames); }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                            {"-nostdin", "-v", "error", "-i", source, "-vf",
                                                             QStringLiteral("setpts=2*PTS,%1").arg(mci), "-frames:v",
                                                             QString::number(outputFrames), "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        const QString task =
            QStringLiteral("RetimeFlowHalfSpeed, %1 s of %2p at 50 %, optical flow").arg(seconds).arg(size.height());
        bench::printComparison(task, ours, {ffmpeg}, goals, loadBefore,
                               QStringLiteral("ffmpeg minterpolate=mi_mode=mci; neither encodes"));
        // Quality, untimed: the in-between frames against the ones dropped.
        const double our = ourPsnr(graph, size, truth, outputFrames);
        state.counters["oryn_psnr_db"] = our;
        if (bench::peers()) {
            const double their = peerPsnr(source, truth, mci, outputFrames);
            state.counters["ffmpeg_psnr_db"] = their;
            std::printf("  in-between frames against the truth: oryn %.2f dB, ffmpeg mci %.2f dB\n", our, their);
            bench::judgeAtMost(QStringLiteral("RetimeFlowHalfSpeed: in-between frames' PSNR below ffmpeg mci's"),
                               their - our, 1.0, QStringLiteral("dB"));
        }
    }
}
BENCHMARK(RetimeFlowHalfSpeed)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
[[maybe_unused]] const bool retimeFlowHalfSpeedIsHeadline = oryn::bench::headline({"RetimeFlowHalfSpeed"});

// Optical-flow half speed on pans coded as cameras code them (BT.709 and BT.601,
// x264 at everyday qualities), against minterpolate's motion-compensated mode on
// the same source: CPU judged against its, and the in-between frames' PSNR (RGB,
// against the 60 fps truth) at or above its.
void FlowQuality(benchmark::State& state, PanCoding coding)
{
    const int seconds = bench::pick(2, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(320, 180));
    const QString source = panAt(size, kFps, seconds, false, coding);
    const QString truth = panAt(size, 2 * kFps, seconds, true, coding);
    const qint64 outputFrames = qint64(seconds) * kFps * 2 - 2;
    const MediaAsset asset = assetOf(source, size, qint64(seconds) * kFps);
    const auto graph = graphOf(halfSpeed(asset, outputFrames, RetimerQuality::opticalFlow), asset, size);
    const QString mci = QStringLiteral("minterpolate=fps=%1:mi_mode=mci").arg(kFps);
    const QString label =
        QStringLiteral("FlowQuality %1 CRF %2 %3").arg(coding.matrix).arg(coding.crf).arg(coding.preset);
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg mci"), {}};
        const std::vector<bench::Goal> goals{{ffmpeg.name, QStringLiteral("cpu"), 1.0}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            ours.runs.push_back(
                bench::measureInProcess([&] { return bench::renderEveryFrame(graph, size, outputFrames); }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(QStringLiteral("ffmpeg"),
                                                            {"-nostdin", "-v", "error", "-i", source, "-vf",
                                                             QStringLiteral("setpts=2*PTS,%1").arg(mci), "-frames:v",
                                                             QString::number(outputFrames), "-f", "null", "-"}));
        }
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        const double our = ourPsnr(graph, size, truth, outputFrames);
        const double their = bench::peers() ? peerPsnr(source, truth, mci, outputFrames) : std::nan("");
        bench::printComparison(
            QStringLiteral("%1: %2 s of %3p at 50 %, optical flow, neither encodes")
                .arg(label)
                .arg(seconds)
                .arg(size.height()),
            ours, {ffmpeg}, goals, loadBefore,
            QStringLiteral("in-between frames against the 60 fps truth: oryn %1 dB, ffmpeg mci %2 dB")
                .arg(our, 0, 'f', 2)
                .arg(their, 0, 'f', 2));
        const QString goal = label + QStringLiteral(": in-between frames' PSNR, mci's less ours (dB)");
        if (std::isfinite(our) && std::isfinite(their))
            bench::judgeAtMost(goal, their - our, 0.0, QStringLiteral("dB"));
        else
            bench::recordGoal(goal, QStringLiteral("no PSNR"), bench::Verdict::notMeasured);
    }
}
BENCHMARK_CAPTURE(FlowQuality, Bt709Crf20Veryfast, PanCoding{QStringLiteral("bt709"), 20, QStringLiteral("veryfast")})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(FlowQuality, Bt601Crf23Medium, PanCoding{QStringLiteral("smpte170m"), 23, QStringLiteral("medium")})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace oryn::retimebench
