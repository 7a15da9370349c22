/*
 * Samples a video at a few moments, reduces each frame to an average colour and a spread, and
 * turns the mean of those into grade values. analyze queues analyzeFile on the media pool; that
 * passes each decoded frame through sceneSignal and hands the list to gradeFor, which takes a
 * table row through baseGrade and shifts exposure, highlights and temperature. Early exits end in
 * neutralGrade, so the result alone does not tell a failure from a neutral scene. The cancel flag
 * is the only state shared between threads, and it is only read here.
 */
#include "Core/Engine/Analysis/VideoFrameAnalyzer.h"

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/MediaFileInfo.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::VideoFrameAnalyzer {

namespace {

struct Row {
    SceneType type;
    std::array<double, 8> values; // exposure, contrast, brightness, highlights, shadows, saturation, temperature, tint
};

// Rows are found by type, so their order is free but for index 7: baseGrade falls back to it, and
// it must stay the studioNeutral row.
constexpr Row kBase[] = {
    {SceneType::goldenHour, {2, 18, 0, -22, 16, 8, 18, -5}},
    {SceneType::exteriorDay, {0, 20, -2, -24, 10, 6, 0, 0}},
    {SceneType::overcast, {6, 22, 2, -10, 6, -8, -8, 3}},
    {SceneType::interiorWarm, {4, 14, -1, -18, 18, -6, -24, 0}},
    {SceneType::interiorCool, {4, 14, 0, -14, 12, 4, 14, -6}},
    {SceneType::night, {14, 8, 2, -8, 6, -12, -10, 0}},
    {SceneType::lowKey, {20, 16, 0, -10, 4, -8, -5, 0}},
    {SceneType::studioNeutral, {2, 10, 0, -10, 8, 2, 0, 0}},
    {SceneType::highKey, {-8, 10, -2, -30, 4, 4, 0, 0}},
};

constexpr double kSampleFractions[] = {0.25, 0.5, 0.75};

double luma(double r, double g, double b)
{
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

SceneSignal fallbackSignal()
{
    // Grey at luma 0.45, the level gradeFor measures exposure from, with red equal to blue: taken
    // alone it shifts neither exposure nor temperature.
    return SceneSignal{.luma = 0.45, .lumaStdDev = 0.1, .r = 0.45, .g = 0.45, .b = 0.45, .saturation = 0.2};
}

bool cancelled(const std::atomic_bool* cancel)
{
    // Relaxed order is enough because the flag publishes no other data. A null pointer means the
    // work cannot be cancelled.
    return cancel && cancel->load(std::memory_order_relaxed);
}

} // namespace

GradeParams baseGrade(SceneType type)
{
    const Row* row = std::find_if(std::begin(kBase), std::end(kBase), [&](const Row& r) { return r.type == type; });
    if (row == std::end(kBase))
        row = &kBase[7];
    const auto& v = row->values;
    // The type written is the row's own, so a fallback is labelled studioNeutral and not with the
    // type asked for.
    return GradeParams{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], rawValue(row->type)};
}

GradeParams neutralGrade()
{
    return baseGrade(SceneType::studioNeutral);
}

SceneSignal sceneSignal(const QImage& frame)
{
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return fallbackSignal();
    // The loop below steps four bytes a pixel and reads red, green and blue in that order, which
    // holds only in this format.
    const QImage rgb = frame.convertToFormat(QImage::Format_RGBX8888);
    if (rgb.isNull())
        return fallbackSignal();
    // 64-bit sums, since the frame may be of any size: 32 bits would overflow at about 16.8
    // million white pixels.
    std::array<quint64, 3> sum{};
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar* px = line + 4 * x;
            for (int c = 0; c < 3; ++c) {
                sum[c] += px[c];
                low[c] = std::min<int>(low[c], px[c]);
                high[c] = std::max<int>(high[c], px[c]);
            }
        }
    }
    const double count = double(rgb.width()) * rgb.height();
    // The average as an 8-bit colour, as a one-pixel reduction delivers it.
    std::array<double, 3> mean{};
    for (int c = 0; c < 3; ++c)
        mean[c] = std::round(double(sum[c]) / count) / 255.0;
    SceneSignal s;
    s.r = mean[0];
    s.g = mean[1];
    s.b = mean[2];
    s.luma = luma(s.r, s.g, s.b);
    const double mx = std::max({s.r, s.g, s.b});
    const double mn = std::min({s.r, s.g, s.b});
    // Means of 0.6, 0.4 and 0.3 give (0.6 - 0.3) / 0.6 = 0.5. The threshold keeps a black frame
    // from dividing by zero.
    s.saturation = mx > 0.001 ? (mx - mn) / mx : 0;
    // A range, not a standard deviation. Each channel's extremes may come from different pixels:
    // one pure red and one pure blue pixel give 0.2126 + 0.0722 = 0.2848.
    s.lumaStdDev =
        luma(high[0] / 255.0, high[1] / 255.0, high[2] / 255.0) - luma(low[0] / 255.0, low[1] / 255.0, low[2] / 255.0);
    return s;
}

GradeParams gradeFor(const QList<SceneSignal>& frames)
{
    if (frames.isEmpty())
        return neutralGrade();
    SceneSignal mean;
    for (const SceneSignal& s : frames) {
        mean.luma += s.luma;
        mean.lumaStdDev += s.lumaStdDev;
        mean.r += s.r;
        mean.g += s.g;
        mean.b += s.b;
        mean.saturation += s.saturation;
    }
    const double n = double(frames.size());
    mean.luma /= n;
    mean.lumaStdDev /= n;
    mean.r /= n;
    mean.g /= n;
    mean.b /= n;
    mean.saturation /= n;

    GradeParams g = baseGrade(mean.sceneType());
    // Dark footage is lifted and bright footage lowered: a mean luma of 0.30 adds 6, black adds
    // 18, and the limit of -20 is reached at 0.95.
    const double d = std::clamp((0.45 - mean.luma) * 40, -20.0, 20.0);
    g.exposure = std::min(std::max(g.exposure + d, -30.0), 50.0);
    if (mean.luma > 0.65)
        g.highlights = std::clamp(g.highlights - 10, -50.0, 0.0);
    // Red above blue by 0.2 gives a warmth of 20 and raises the temperature by 6; the shift is at
    // most 15 either way.
    const double warmth = std::clamp((mean.r - mean.b) * 100, -50.0, 50.0);
    g.temperature = std::clamp(g.temperature + 0.3 * warmth, -60.0, 60.0);
    return g;
}

GradeParams analyzeFile(const QString& path, const std::atomic_bool* cancel)
{
    if (path.isEmpty() || cancelled(cancel))
        return neutralGrade();
    const auto info = loadMediaFileInfo(path);
    if (!info || !info->duration)
        return neutralGrade();
    const double seconds = info->duration->seconds();
    // NaN compares false with everything, so the finite check is needed besides the length check.
    if (!std::isfinite(seconds) || seconds <= 0.5)
        return neutralGrade();
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return neutralGrade();
    (*generator)->setMaximumSize(QSize(256, 144));
    (*generator)->setAppliesPreferredTransform(true);
    (*generator)->setTolerance(MediaTime::fromSeconds(0.5), MediaTime::fromSeconds(0.5));
    QList<SceneSignal> frames;
    // One after the other, each tried once.
    for (double fraction : kSampleFractions) {
        if (cancelled(cancel))
            return neutralGrade();
        const auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds * fraction));
        // A frame that fails to decode is left out of the mean instead of counting as a fallback
        // signal.
        if (image)
            frames.append(sceneSignal(*image));
    }
    return gradeFor(frames);
}

QFuture<GradeParams> analyze(std::optional<QString> path, std::shared_ptr<std::atomic_bool> cancel)
{
    // A decoding job: it runs on the bounded media pool and is joined at shutdown.
    return JobRegistry::media()
        .start([path = std::move(path), cancel = std::move(cancel)](JobContext&) {
            // The job holds its own share of the flag, so the raw pointer stays valid even if the
            // caller lets go of it.
            return path ? analyzeFile(*path, cancel.get()) : neutralGrade();
        })
        .future();
}

} // namespace oryn::VideoFrameAnalyzer
