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
    // Each channel with a one-pixel border that repeats the edge, so every pixel
    // has its eight neighbours.
    const int pw = w + 2;
    std::vector<float> planes[3];
    for (auto& plane : planes)
        plane.resize(size_t(pw) * size_t(h + 2));
    for (int y = -1; y <= h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(std::clamp(y, 0, h - 1)));
        const size_t row = size_t(y + 1) * size_t(pw);
        for (int x = -1; x <= w; ++x) {
            const QRgb p = line[std::clamp(x, 0, w - 1)];
            planes[0][row + size_t(x + 1)] = float(qRed(p));
            planes[1][row + size_t(x + 1)] = float(qGreen(p));
            planes[2][row + size_t(x + 1)] = float(qBlue(p));
        }
    }
    // The reduction to at most 64 × 36 averages areas exactly, and the luma is a
    // weighted sum, so the mean of the reduced picture's luma is the mean of the
    // full-size one: the reduction needs no pixels of its own.
    const double weights[3] = {kWeightR, kWeightG, kWeightB};
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
        const float* v = planes[c].data();
        double channelSum = 0;
        for (int y = 1; y <= h; ++y) {
            const float* up = v + size_t(y - 1) * size_t(pw);
            const float* mid = v + size_t(y) * size_t(pw);
            const float* down = v + size_t(y + 1) * size_t(pw);
            for (int x = 1; x <= w; ++x) {
                const float gx =
                    (up[x + 1] + 2 * mid[x + 1] + down[x + 1]) - (up[x - 1] + 2 * mid[x - 1] + down[x - 1]);
                const float gy = (down[x - 1] + 2 * down[x] + down[x + 1]) - (up[x - 1] + 2 * up[x] + up[x + 1]);
                // The kernels are normalised (each side weighs 4), so a sharp step of
                // height h reads h. Unnormalised, every contrasty edge would clip at
                // 255 and a blurred picture, whose edges spread over more pixels
                // below the clip, would read sharper than the original.
                channelSum += std::min(std::sqrt(gx * gx + gy * gy) * 0.25f, 255.0f);
            }
        }
        sum += weights[c] * channelSum;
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
