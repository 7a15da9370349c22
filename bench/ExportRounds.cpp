#include "ExportRounds.h"

#include "BenchMedia.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "SameWork.h"

#include "Export/ExportPreset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oryn::bench {

qint64 peerMaxRate(double programmeSeconds)
{
    constexpr int fps = 30;
    const qint64 limit =
        TimelineExporter::fileLengthLimit(programmeSeconds, ExportBitrateMode::medium, AppPerformanceMode::balanced);
    const auto frames = qint64(std::ceil(programmeSeconds * fps - 1e-9));
    return TimelineExporter::peakVideoBitrate(limit, programmeSeconds, frames, true);
}

QStringList peerEncoderArguments(qint64 maxRate)
{
    return {"-c:v",
            "libx264",
            "-preset",
            "medium",
            "-crf",
            "18",
            "-maxrate",
            QString::number(maxRate),
            "-bufsize",
            QString::number(maxRate),
            "-pix_fmt",
            "yuv420p",
            "-colorspace",
            "bt709",
            "-color_primaries",
            "bt709",
            "-color_trc",
            "bt709",
            "-r",
            "30",
            "-c:a",
            "aac",
            "-b:a",
            "192k",
            "-ar",
            "48000",
            "-ac",
            "2",
            "-movflags",
            "+faststart"};
}

TimelineExportRequest exportRequest(const QStringList& clips, double seconds, const QString& out,
                                    bool dissolvesAndGrades, bool reversed)
{
    TimelineExportRequest r;
    for (const QString& path : clips) {
        TimelineExportClip clip{path, 0.0, seconds};
        clip.reversed = reversed;
        if (dissolvesAndGrades) {
            clip.transitionStyle = TimelineTransitionStyle::crossfadeMedium;
            clip.colorGradeEffect = benchGrade();
        }
        r.clips.append(clip);
    }
    r.outputPath = out;
    r.preset = ExportPreset::youtube16x9;
    r.fileFormat = ExportFileFormat::mp4;
    r.qualityMode = ExportQualityMode::high;
    r.frameRate = ExportFrameRate::fps30;
    r.profileMode = ExportProfileMode::webOptimized;
    r.bitrateMode = ExportBitrateMode::medium;
    return r;
}

TimelineExportRequest graphRequest(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, double seconds,
                                   const QString& out, QSize projectSize)
{
    RenderGraphBuilder::Request build;
    build.projectSize = projectSize;
    TimelineExportRequest r = exportRequest({}, seconds, out, false);
    r.pictures = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, build));
    r.soundTimeline = timeline;
    r.soundAssets = assets;
    return r;
}

TimelineExporter::Result runExport(TimelineExportRequest request)
{
    if (smoke()) {
        request.encoderSpeedPreset = QStringLiteral("veryfast");
        // Within 640 x 640, in proportion, even sides.
        const QSize full = request.renderSizeOverride.value_or(renderSize(request.preset));
        const double scale = std::min(1.0, 640.0 / std::max(full.width(), full.height()));
        request.renderSizeOverride = QSize(int(full.width() * scale) / 2 * 2, int(full.height() * scale) / 2 * 2);
    }
    return TimelineExporter::run(request);
}

ExportRounds exportRounds(const std::function<TimelineExportRequest()>& request, const QString& ourOut,
                          const QStringList& peer, const QString& peerOut, qint64 frames, double seconds,
                          const std::vector<Goal>& goals)
{
    ExportRounds r;
    const int planned = rounds(3);
    for (int round = 0; !roundsSettled(round, planned, {&r.ours, &r.ffmpeg}, goals); ++round) {
        Run ours = measureInProcess([&] {
            const auto result = runExport(request());
            if (!result)
                std::printf("oryn export failed: %s\n", qPrintable(result.error().description()));
            return bool(result);
        });
        if (!peers()) {
            r.ours.runs.push_back(checkedMovie(std::move(ours), ourOut, frames, seconds));
            continue;
        }
        Run theirs = measureProcess(QStringLiteral("ffmpeg"), peer);
        // A ratio holds only for the same work: one encoder, preset, rate control
        // and cap, one picture size.
        checkSameWork(ours, ourOut, theirs, peerOut);
        r.ours.runs.push_back(checkedMovie(std::move(ours), ourOut, frames, seconds));
        r.ffmpeg.runs.push_back(checkedMovie(std::move(theirs), peerOut, frames, seconds));
    }
    return r;
}

bool renderEveryFrame(const std::shared_ptr<const RenderGraph>& graph, QSize size, qint64 frames)
{
    RenderGraphRenderer renderer(graph, size);
    for (qint64 f = 0; f < frames; ++f) {
        if (renderer.renderFrame(f).isNull())
            return false;
    }
    return true;
}

} // namespace oryn::bench
