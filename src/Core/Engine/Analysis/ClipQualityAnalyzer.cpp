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
// The box blur that tells sharp edges from soft ones, in pixels of the analysis size.
constexpr int kBlurTaps = 9;
// A picture whose luma deviates less than this (in levels of 255) has nothing in
// it to judge.
constexpr double kFlatDeviation = 1.0;
// What a clip with nothing to judge reads: neither sharp nor soft.
constexpr double kNeutralSharpness = 0.5;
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

std::optional<double> ClipQualityAnalyzer::sharpness(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QImage rgb = rgb32(image);
    const QSize size = rgb.size().scaled(kFrameBox, Qt::KeepAspectRatio);
    if (size.width() < 2 || size.height() < 2)
        return std::nullopt;
    if (size != rgb.size())
        rgb = rgb.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<float> luma(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        float* out = luma.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = float(kWeightR * qRed(line[x]) + kWeightG * qGreen(line[x]) + kWeightB * qBlue(line[x]));
    }
    // A light 1-2-1 smoothing first, across then down: the 8-bit steps of a gentle
    // slope and a codec's speckle would otherwise read as fine detail, so a blurred
    // picture of little contrast would score as sharp.
    std::vector<float> across(luma.size());
    for (int y = 0; y < h; ++y) {
        const float* in = luma.data() + size_t(y) * size_t(w);
        float* out = across.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = (in[std::max(x - 1, 0)] + 2 * in[x] + in[std::min(x + 1, w - 1)]) * 0.25f;
    }
    for (int y = 0; y < h; ++y) {
        const float* up = across.data() + size_t(std::max(y - 1, 0)) * size_t(w);
        const float* mid = across.data() + size_t(y) * size_t(w);
        const float* down = across.data() + size_t(std::min(y + 1, h - 1)) * size_t(w);
        float* out = luma.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = (up[x] + 2 * mid[x] + down[x]) * 0.25f;
    }
    // Too flat to judge: a solid colour is neither sharp nor soft.
    double sum = 0;
    double squares = 0;
    for (const float v : luma) {
        sum += v;
        squares += double(v) * v;
    }
    const double n = double(luma.size());
    if (squares / n - (sum / n) * (sum / n) < kFlatDeviation * kFlatDeviation)
        return std::nullopt;

    // One direction: every line of `count` samples `step` apart, starting at each
    // of `lines` origins `stride` apart. Sums the steps between neighbours of the
    // picture and how much of each step the box blur leaves out.
    struct Variation {
        double total = 0;
        double lost = 0;
        qint64 steps = 0;
    };
    const auto variationOf = [&](int lines, int stride, int count, int step) {
        Variation v;
        std::vector<double> prefix(size_t(count) + 1);
        std::vector<double> blurred(static_cast<size_t>(count));
        const int half = kBlurTaps / 2;
        for (int l = 0; l < lines; ++l) {
            const float* origin = luma.data() + size_t(l) * size_t(stride);
            const auto at = [&](int i) { return double(origin[size_t(i) * size_t(step)]); };
            prefix[0] = 0;
            for (int i = 0; i < count; ++i)
                prefix[size_t(i) + 1] = prefix[size_t(i)] + at(i);
            for (int i = 0; i < count; ++i) {
                // The line's ends repeat outwards, so every pixel has its nine taps.
                const int lo = i - half;
                const int hi = i + half;
                double taps = prefix[size_t(std::min(hi, count - 1)) + 1] - prefix[size_t(std::max(lo, 0))];
                if (lo < 0)
                    taps += double(-lo) * at(0);
                if (hi > count - 1)
                    taps += double(hi - (count - 1)) * at(count - 1);
                blurred[size_t(i)] = taps / kBlurTaps;
            }
            for (int i = 1; i < count; ++i) {
                const double sharp = std::abs(at(i) - at(i - 1));
                const double soft = std::abs(blurred[size_t(i)] - blurred[size_t(i) - 1]);
                v.total += sharp;
                v.lost += std::max(sharp - soft, 0.0);
            }
            v.steps += count - 1;
        }
        return v;
    };
    std::optional<double> blur;
    for (const Variation& v : {variationOf(h, w, w, 1), variationOf(w, 1, h, w)}) {
        // A direction nothing changes along (pure vertical bars, read down) has
        // nothing to say.
        if (v.steps == 0 || v.total <= 0)
            continue;
        const double b = std::clamp((v.total - v.lost) / v.total, 0.0, 1.0);
        blur = std::max(blur.value_or(0.0), b);
    }
    if (!blur)
        return std::nullopt;
    return 1.0 - *blur;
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
        samples.frames.append({actual.seconds(), meanLuma(*image), sharpness(*image)});
    }
    return samples;
}

std::optional<ClipQualityReport> ClipQualityAnalyzer::report(const QString& clipID, const ClipQualitySamples& samples)
{
    QList<double> lumas;
    double sharpnessSum = 0;
    int judged = 0;
    for (const auto& frame : samples.frames) {
        if (!std::isfinite(frame.luma) || (frame.sharpness && !std::isfinite(*frame.sharpness)))
            continue;
        lumas.append(frame.luma);
        if (frame.sharpness) {
            sharpnessSum += std::clamp(*frame.sharpness, 0.0, 1.0);
            ++judged;
        }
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
    r.sharpness = judged > 0 ? sharpnessSum / judged : kNeutralSharpness;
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
