// W11: a 60 s 1080p PQ source (in a smoke run 1 s at 640x360; 10-bit HEVC, BT.2020) exported
// to SDR H.264 with the Hable tone map of its "hdr" effect, against ffmpeg's
// zscale and tonemap chain on the same file, encoded with libx264 at the same
// settings. CPU and wall medians, ratios and the load average are printed as
// BenchHarness.h describes.

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "ExportRounds.h"

#include "Core/Engine/Picture/HDRNode.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Color/HDRSettings.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExporter.h"

#include "../tests/support/MediaFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace bench = oryn::bench;
using oryn::test::MediaFixtures;

constexpr int kFps = 30;

// The source: testsrc2 at 30 fps, SDR white at 1000 nits, PQ in BT.2020.
QString pqSource(int seconds, QSize size)
{
    const QString name = size == QSize(1920, 1080)
        ? QStringLiteral("w11_pq_1080p30_%1s_v1.mp4").arg(seconds)
        : QStringLiteral("w11_pq_%1x%2p30_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds);
    return bench::fixtures().make(name, [=](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f",
             "lavfi",
             "-i",
             QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(seconds),
             "-vf",
             "format=gbrp,zscale=tin=709:pin=709:min=gbr:rin=full:t=smpte2084:p=2020:m=2020_ncl:r=limited:npl=1000,"
             "format=yuv420p10le",
             "-c:v",
             "libx265",
             "-preset",
             "ultrafast",
             "-x265-params",
             "log-level=error:crf=20",
             "-g",
             "60",
             "-color_trc",
             "smpte2084",
             "-color_primaries",
             "bt2020",
             "-colorspace",
             "bt2020nc",
             "-tag:v",
             "hvc1",
             out});
    });
}

oryn::Effect hableEffect()
{
    oryn::HDRSettings s;
    s.format = oryn::HDRFormat::hdr10;
    s.toneMappingMethod = oryn::HDRSettings::ToneMappingMethod::hable;
    return oryn::HDRNode::effectOf(s);
}

void W11_Export60sHdrToneMap(benchmark::State& state)
{
    // A smoke run tone-maps a second of small pictures through the same nodes and
    // encoder. Their rate stays well under the cap that keeps the movie within its
    // length limit whatever the encoder's thread count (two seconds of 1080p test
    // card at CRF 18 was at that cap, and one core went past it).
    const int seconds = bench::pick(60, 1);
    const QSize size = bench::pick(QSize(1920, 1080), QSize(640, 360));
    const QString source = pqSource(seconds, size);
    QTemporaryDir dir;
    if (source.isEmpty() || !dir.isValid()) {
        state.SkipWithError("cannot make the PQ source");
        return;
    }
    oryn::MediaAsset asset;
    asset.id = asset.name = QStringLiteral("pq");
    asset.filePath = source;
    asset.frameRate = kFps;
    asset.durationFrames = qint64(seconds) * kFps;
    asset.width = size.width();
    asset.height = size.height();
    const QHash<QString, oryn::MediaAsset> assets{{asset.id, asset}};
    oryn::Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    clip.durationFrames = asset.durationFrames;
    clip.sourceOutFrame = asset.durationFrames;
    clip.editDetails().effects = {hableEffect()};
    oryn::Timeline timeline;
    timeline.frameRate = kFps;
    timeline.primaryStoryline = {clip};
    timeline.durationFrames = asset.durationFrames;

    const QString ourOut = dir.path() + QStringLiteral("/oryn.mp4");
    const QString peerOut = dir.path() + QStringLiteral("/ffmpeg.mp4");
    const auto request = [&] {
        oryn::TimelineExportRequest r;
        oryn::RenderGraphBuilder::Request build;
        build.projectSize = size;
        r.pictures =
            std::make_shared<const oryn::RenderGraph>(oryn::RenderGraphBuilder::build(timeline, assets, build));
        r.outputPath = ourOut;
        r.preset = oryn::ExportPreset::youtube16x9;
        r.fileFormat = oryn::ExportFileFormat::mp4;
        r.qualityMode = oryn::ExportQualityMode::high;
        r.frameRate = oryn::ExportFrameRate::fps30;
        r.profileMode = oryn::ExportProfileMode::webOptimized;
        r.bitrateMode = oryn::ExportBitrateMode::medium;
        return r;
    };
    const qint64 limit = oryn::TimelineExporter::fileLengthLimit(seconds, oryn::ExportBitrateMode::medium,
                                                                 oryn::AppPerformanceMode::balanced);
    const QString maxRate =
        QString::number(oryn::TimelineExporter::peakVideoBitrate(limit, seconds, qint64(seconds) * kFps, false));
    const QStringList peer{"-nostdin",
                           "-v",
                           "error",
                           "-y",
                           "-i",
                           source,
                           "-vf",
                           "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=709,tonemap=hable:desat=0:peak=10,"
                           "zscale=t=709:m=709:r=limited,format=yuv420p",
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
    const qint64 frames = qint64(seconds) * kFps;
    const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.5}};
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        auto [ours, ffmpeg] = bench::exportRounds(request, ourOut, peer, peerOut, frames, seconds, goals);
        if (!ours.allOk()) {
            state.SkipWithError(qPrintable(ours.firstFailure()));
            return;
        }
        state.SetIterationTime(ours.medianWall());
        state.counters["oryn_cpu_s"] = ours.medianCpu();
        bench::printComparison(
            QStringLiteral("W11 %1 s of %2p PQ HEVC to SDR H.264, Hable tone map").arg(seconds).arg(size.height()),
            ours, {ffmpeg}, goals, loadBefore,
            QStringLiteral("the same frames, curve and peak (1000 nits); x264 medium at CRF 18"));
    }
}
BENCHMARK(W11_Export60sHdrToneMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
