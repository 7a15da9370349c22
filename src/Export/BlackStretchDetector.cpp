#include "Export/BlackStretchDetector.h"

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Models/RationalFrameRate.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/VideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <QFuture>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace oryn::BlackStretchDetector {

namespace {

// Video-range luma: black at 16, white at 235.
constexpr double kBlack = 16;
constexpr double kWhite = 235;
// A share over about this many columns is as good as one over every pixel.
constexpr int kSampledColumns = 480;

int strideFor(int width)
{
    return std::max(1, width / kSampledColumns);
}

double decodedShare(const AVFrame& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    if (w <= 0 || h <= 0 || !frame.data[0])
        return 0;
    const int limit = int(kBlack + kPixelThreshold * (kWhite - kBlack));
    const int step = strideFor(w);
    qint64 dark = 0;
    qint64 seen = 0;
    for (int y = 0; y < h; y += step) {
        const uint8_t* row = frame.data[0] + qint64(y) * frame.linesize[0];
        for (int x = 0; x < w; x += step) {
            dark += row[x] <= limit ? 1 : 0;
            ++seen;
        }
    }
    return seen > 0 ? double(dark) / double(seen) : 0.0;
}

double imageShare(const QImage& source)
{
    if (source.isNull())
        return 0;
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    // A full-range RGB picture is written in video range: luma below the threshold
    // there is luma below the same share of full range here.
    const double limit = kPixelThreshold * 255.0 + 0.5;
    const int step = strideFor(image.width());
    qint64 dark = 0;
    qint64 seen = 0;
    for (int y = 0; y < image.height(); y += step) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += step) {
            const QRgb p = row[x];
            const double luma = 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
            dark += luma <= limit ? 1 : 0;
            ++seen;
        }
    }
    return seen > 0 ? double(dark) / double(seen) : 0.0;
}

} // namespace

double blackShare(const VideoPicture& picture)
{
    if (const AVFrame* frame = picture.decodedFrame())
        return decodedShare(*frame);
    return imageShare(picture.image());
}

namespace {

// The black runs of frames [from, to) of the programme, of any length, each found
// by one pipeline of its own. `done` counts the frames looked at, over all parts.
std::expected<QList<BlackStretch>, QString> blackRuns(const std::shared_ptr<const RenderGraph>& graph, QSize drawn,
                                                      MediaTime frameDuration, qint64 from, qint64 to,
                                                      const std::function<void(qint64)>& looked,
                                                      const std::atomic<bool>& cancel, const std::atomic<bool>& failed)
{
    Composition composition;
    composition.videoComposition.renderSize = drawn;
    composition.videoComposition.frameDuration = frameDuration;
    TimelineExporterPipeline pipeline(composition, frameDuration, to - from, false, ExportPictures{graph, drawn, from});
    // The runs are gathered as the frames go by: a programme's length is never held
    // frame by frame.
    QList<BlackStretch> runs;
    qint64 runStart = -1;
    for (qint64 n = from; n < to; ++n) {
        if (cancel)
            return std::unexpected(QStringLiteral("cancelled"));
        if (failed)
            return QList<BlackStretch>{}; // another part failed: its reason is the answer
        auto frame = pipeline.next();
        if (!frame)
            return std::unexpected(QStringLiteral("the programme ended early"));
        if (!frame->failure.isEmpty())
            return std::unexpected(frame->failure);
        if (blackShare(frame->picture) >= kPictureRatio) {
            if (runStart < 0)
                runStart = n;
        } else if (runStart >= 0) {
            runs.append(BlackStretch{runStart, n});
            runStart = -1;
        }
        if ((n - from) % 16 == 15 || n + 1 == to)
            looked((n - from) % 16 + 1);
    }
    if (runStart >= 0)
        runs.append(BlackStretch{runStart, to});
    return runs;
}

// Parts of the programme measured side by side: a decoder keeps only a few cores
// busy, so a long programme goes faster in parts, each at least this long.
constexpr double kLeastPartSeconds = 20.0;
constexpr int kMostParts = 4;

} // namespace

std::expected<QList<BlackStretch>, QString> detect(const std::shared_ptr<const RenderGraph>& graph, QSize size,
                                                   const std::function<void(double)>& progress,
                                                   const std::atomic<bool>& cancel, int parts)
{
    if (!graph)
        return QList<BlackStretch>{};
    const qint64 total = graph->lengthFrames();
    if (total <= 0)
        return QList<BlackStretch>{};
    const double fps = std::isfinite(graph->frameRate) && graph->frameRate >= 1 ? graph->frameRate : 30.0;
    const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(fps).normalized();
    const MediaTime frameDuration(rate.denominator,
                                  qint32(std::min<qint64>(rate.numerator, RationalFrameRate::kMaxTerm)));
    const QSize drawn(std::max(2, size.width() & ~1), std::max(2, size.height() & ~1));

    const qint64 partFrames = std::max<qint64>(1, qint64(std::ceil(kLeastPartSeconds * fps)));
    const int cores = std::max(1, QThread::idealThreadCount());
    if (parts <= 0)
        parts = int(std::clamp<qint64>(std::min<qint64>(total / partFrames, cores / 3), 1, kMostParts));
    parts = int(std::clamp<qint64>(parts, 1, total));
    std::mutex reporting;
    qint64 looked = 0;
    const auto count = [&](qint64 frames) {
        const std::lock_guard lock(reporting);
        looked += frames;
        if (progress)
            progress(double(looked) / double(total));
    };
    std::atomic<bool> failed = false;
    QList<QFuture<std::expected<QList<BlackStretch>, QString>>> running;
    for (int p = 0; p < parts; ++p) {
        const qint64 from = total * p / parts;
        const qint64 to = total * (p + 1) / parts;
        running.append(DirectWork::run(DirectWork::longWork(), [&, from, to] {
            auto runs = blackRuns(graph, drawn, frameDuration, from, to, count, cancel, failed);
            if (!runs)
                failed = true;
            return runs;
        }));
    }
    QList<BlackStretch> runs;
    std::optional<QString> failure;
    for (auto& part : running) {
        auto found = part.result();
        if (!found && !failure)
            failure = found.error();
        else if (found)
            runs += *found;
    }
    if (failure)
        return std::unexpected(*failure);
    // Runs that meet at the edge of two parts are one run.
    std::ranges::sort(runs, {}, &BlackStretch::startFrame);
    const qint64 least = std::max<qint64>(1, qint64(std::ceil(kMinimumSeconds * fps - 1e-9)));
    QList<BlackStretch> found;
    std::optional<BlackStretch> open;
    for (const BlackStretch& run : std::as_const(runs)) {
        if (open && open->endFrame >= run.startFrame) {
            open->endFrame = std::max(open->endFrame, run.endFrame);
            continue;
        }
        if (open && open->frames() >= least)
            found.append(*open);
        open = run;
    }
    if (open && open->frames() >= least)
        found.append(*open);
    return found;
}

} // namespace oryn::BlackStretchDetector
