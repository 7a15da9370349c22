#include "Core/Engine/Analysis/ClipQualityAnalyzer.h"

#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

constexpr QSize kFrameBox(320, 180);
constexpr double kSampleFractions[] = {0.1, 0.5, 0.9};
constexpr double kUnderExposed = 0.18;
constexpr double kOverExposed = 0.82;
// Edge strengths are divided by this to give the sharpness; a measured frame can
// reach at most 255 / 800 ≈ 0.319.
constexpr double kSharpnessDivisor = 800.0;
constexpr double kStabilityWeight = 20.0;

constexpr double kWeightR = 0.2126;
constexpr double kWeightG = 0.7152;
constexpr double kWeightB = 0.0722;

QImage rgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

double ClipQualityAnalyzer::meanLuma(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QImage rgb = rgb32(image);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += kWeightR * qRed(line[x]) + kWeightG * qGreen(line[x]) + kWeightB * qBlue(line[x]);
    }
    return sum / (255.0 * double(rgb.width()) * double(rgb.height()));
}

double ClipQualityAnalyzer::edgeStrength(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QImage rgb = rgb32(image);
    const int w = rgb.width();
    const int h = rgb.height();
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
    };
    // The reduction to at most 64 × 36 averages areas exactly, and the luma is a
    // weighted sum, so the mean of the reduced picture's luma is the mean of the
    // full-size one: the reduction needs no pixels of its own.
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double channels[3];
            for (int c = 0; c < 3; ++c) {
                auto v = [&](int dx, int dy) {
                    const QRgb p = at(x + dx, y + dy);
                    return double(c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p));
                };
                const double gx = (v(1, -1) + 2 * v(1, 0) + v(1, 1)) - (v(-1, -1) + 2 * v(-1, 0) + v(-1, 1));
                const double gy = (v(-1, 1) + 2 * v(0, 1) + v(1, 1)) - (v(-1, -1) + 2 * v(0, -1) + v(1, -1));
                // The kernels are normalised (each side weighs 4), so a sharp step of
                // height h reads h. Unnormalised, every contrasty edge would clip at
                // 255 and a blurred picture, whose edges spread over more pixels
                // below the clip, would read sharper than the original.
                channels[c] = std::min(std::sqrt(gx * gx + gy * gy) / 4.0, 255.0);
            }
            sum += kWeightR * channels[0] + kWeightG * channels[1] + kWeightB * channels[2];
        }
    }
    return sum / (double(w) * double(h));
}

std::optional<ClipQualitySamples> ClipQualityAnalyzer::sample(const QString& path, const JobContext* job)
{
    // Only regular local files: a FIFO or device would block the decoder.
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return std::nullopt;
    // Opening finds the first video track (none: no report) and the file's length.
    auto opened = VideoFrameGenerator::open(path);
    if (!opened)
        return std::nullopt;
    VideoFrameGenerator& generator = **opened;
    const double duration = generator.duration() ? generator.duration()->seconds() : 0.0;
    if (!std::isfinite(duration) || duration <= 0)
        return std::nullopt;
    generator.setMaximumSize(kFrameBox);
    generator.setAppliesPreferredTransform(true);
    generator.setTolerance(MediaTime::fromSeconds(1.0), MediaTime::fromSeconds(1.0));
    generator.setPrefersKeyFrames(true);

    ClipQualitySamples samples;
    for (const double fraction : kSampleFractions) {
        if (job && job->isCancelled())
            break;
        MediaTime actual = MediaTime::zero();
        auto image = generator.copyImage(MediaTime::fromSeconds(fraction * duration, 600), &actual);
        if (!image || image->isNull())
            continue;
        samples.frames.append({actual.seconds(), meanLuma(*image), edgeStrength(*image)});
    }
    return samples;
}

std::optional<ClipQualityReport> ClipQualityAnalyzer::report(const QString& clipID, const ClipQualitySamples& samples)
{
    QList<double> lumas;
    double edgeSum = 0;
    for (const auto& frame : samples.frames) {
        if (!std::isfinite(frame.luma) || !std::isfinite(frame.edge))
            continue;
        lumas.append(frame.luma);
        edgeSum += frame.edge;
    }
    if (lumas.isEmpty())
        return std::nullopt;
    const double n = double(lumas.size());
    double mean = 0;
    for (const double l : lumas)
        mean += l;
    mean /= n;

    ClipQualityReport r;
    r.id = clipID;
    r.exposure = mean < kUnderExposed ? ExposureFlag::underExposed
        : mean > kOverExposed         ? ExposureFlag::overExposed
                                      : ExposureFlag::normal;
    r.sharpness = std::min(edgeSum / n / kSharpnessDivisor, 1.0);
    if (lumas.size() < 2) {
        r.stability = 1.0;
    } else {
        double variance = 0;
        for (const double l : lumas)
            variance += (l - mean) * (l - mean);
        variance /= n;
        r.stability = std::max(1.0 - kStabilityWeight * variance, 0.0);
    }
    return r;
}

std::optional<ClipQualityReport> ClipQualityAnalyzer::measure(const QString& clipID, const QString& path,
                                                              const JobContext* job)
{
    const auto samples = sample(path, job);
    if (!samples || (job && job->isCancelled()))
        return std::nullopt;
    return report(clipID, *samples);
}

QFuture<std::optional<ClipQualityReport>> ClipQualityAnalyzer::analyze(const QString& clipID, const QString& path)
{
    return analyze(clipID, path, JobRegistry::media());
}

QFuture<std::optional<ClipQualityReport>> ClipQualityAnalyzer::analyze(const QString& clipID, const QString& path,
                                                                       JobRegistry& jobs)
{
    return jobs.start([clipID, path](JobContext& job) { return measure(clipID, path, &job); }).future();
}

} // namespace oryn
