#include "Export/BlackStretchDetector.h"

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Models/RationalFrameRate.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/VideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>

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

std::expected<QList<BlackStretch>, QString> detect(const std::shared_ptr<const RenderGraph>& graph, QSize size,
                                                   const std::function<void(double)>& progress,
                                                   const std::atomic<bool>& cancel)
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
    Composition composition;
    composition.videoComposition.renderSize = drawn;
    composition.videoComposition.frameDuration = frameDuration;
    TimelineExporterPipeline pipeline(composition, frameDuration, total, false,
                                      ExportPictures{graph, drawn, 0, MediaTime::zero(90000)});
    // The stretches are gathered as the frames go by: a programme's length is never
    // held frame by frame.
    const qint64 least = std::max<qint64>(1, qint64(std::ceil(kMinimumSeconds * fps - 1e-9)));
    QList<BlackStretch> found;
    qint64 runStart = -1;
    const auto endRun = [&](qint64 end) {
        if (runStart >= 0 && end - runStart >= least)
            found.append(BlackStretch{runStart, end});
        runStart = -1;
    };
    for (qint64 n = 0; n < total; ++n) {
        if (cancel)
            return std::unexpected(QStringLiteral("cancelled"));
        auto frame = pipeline.next();
        if (!frame)
            return std::unexpected(QStringLiteral("the programme ended early"));
        if (!frame->failure.isEmpty())
            return std::unexpected(frame->failure);
        if (blackShare(frame->picture) >= kPictureRatio) {
            if (runStart < 0)
                runStart = n;
        } else {
            endRun(n);
        }
        if (progress && (n % 16 == 0 || n + 1 == total))
            progress(double(n + 1) / double(total));
    }
    endRun(total);
    return found;
}

} // namespace oryn::BlackStretchDetector
