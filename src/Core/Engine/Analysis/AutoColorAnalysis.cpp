/*
 * Measures one small picture of a clip and turns the figures into a colour correction. Control
 * runs from measure, which decodes the picture, to metrics, which sums over its pixels, and
 * separately to result, which compares the figures with a mode's targets. The same figures can
 * therefore serve several modes without decoding again.
 */
#include "Core/Engine/Analysis/AutoColorAnalysis.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"

#include <algorithm>
#include <cmath>

namespace oryn::AutoColorAnalysis {

namespace {

/// Two decimals, halves away from zero.
double r2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

} // namespace

double kelvinOfRatio(double ratio)
{
    // The limits are exclusive: a ratio of exactly 1.1 gives 5500, not 6500. More red against blue
    // gives a lower number.
    return ratio < 0.8 ? 9000 : ratio < 0.95 ? 7500 : ratio < 1.1 ? 6500 : ratio < 1.3 ? 5500 : 4000;
}

FrameMetrics metrics(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return {};
    // Drawn as premultiplied RGBA, as a frame with alpha would be composited over nothing.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    double red = 0, green = 0, blue = 0, luma = 0, lumaSquares = 0, saturation = 0;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            // This format stores bytes in the order R, G, B, A on every platform, so the offsets
            // do not depend on endianness.
            const double r = line[4 * x] / 255.0, g = line[4 * x + 1] / 255.0, b = line[4 * x + 2] / 255.0;
            red += r;
            green += g;
            blue += b;
            const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            luma += l;
            lumaSquares += l * l;
            const double hi = std::max({r, g, b});
            // Black has no saturation and would divide by zero; it still counts in the mean as 0.
            if (hi > 0)
                saturation += (hi - std::min({r, g, b})) / hi;
        }
    }
    // Multiplied as doubles, so a large picture cannot overflow an int.
    const double n = double(rgba.width()) * rgba.height();
    FrameMetrics m;
    m.meanLuma = luma / n;
    m.meanSaturation = saturation / n;
    // Rounding can bring the variance of an even picture slightly below zero, and its root would
    // be NaN.
    m.lumaStdDev = std::sqrt(std::max(0.0, lumaSquares / n - m.meanLuma * m.meanLuma));
    const double meanRed = red / n, meanGreen = green / n, meanBlue = blue / n;
    // The floor of 0.01 keeps the division defined: a black picture gives a ratio of 1, hence
    // 6500.
    m.estimatedKelvin = kelvinOfRatio(std::max(meanRed, 0.01) / std::max(meanBlue, 0.01));
    m.greenBias = (meanGreen - (meanBlue + meanRed) * 0.5) * 50.0;
    m.noiseEstimate = std::clamp((0.05 - m.lumaStdDev) * 5.0, 0.0, 0.5);
    // Brightness is judged before contrast, so a flat picture with a mean luma of 0.8 is
    // "high-key", not "flat-contrast".
    m.sceneType = m.meanLuma > 0.7 ? QStringLiteral("high-key")
        : m.meanLuma < 0.25        ? QStringLiteral("low-key")
        : m.lumaStdDev < 0.08      ? QStringLiteral("flat-contrast")
                                   : QStringLiteral("balanced");
    m.confidence = std::min(0.3 * m.meanSaturation + 2.0 * m.lumaStdDev + 0.6, 0.95);
    return m;
}

std::optional<FrameMetrics> measure(const QString& path, double startSeconds, double durationSeconds)
{
    ClipPictureSampler sampler(path, startSeconds, durationSeconds, kPictureSize);
    if (!sampler.isOpen())
        return std::nullopt;
    const auto picture = sampler.at(durationSeconds * 0.1);
    if (!picture)
        return std::nullopt;
    return metrics(*picture);
}

AutoColorResult result(const FrameMetrics& m, AutoColorMode mode)
{
    const AutoColorTargets t = autoColorTargets(mode);
    const double e = 2.0 * (t.luma - m.meanLuma);
    const double c = 0.15 - m.lumaStdDev;
    AutoColorResult r;
    r.exposureShift = r2(e);
    // Rounded to steps of 25 K.
    r.temperatureShift = std::round((t.kelvin - m.estimatedKelvin) / 25.0) * 25.0;
    r.tintShift = r2(m.greenBias);
    r.contrastBoost = c < 0.3 ? r2(std::max(c, -0.3)) : 0.3;
    r.saturationBoost = r2(t.saturation - m.meanSaturation);
    // The two lines use opposite signs of the same shift, so at most one is above zero. A picture
    // 0.25 too bright has e = -0.5 and gets a shadow lift of 0.15 with no highlight roll.
    r.shadowLift = std::max(0.0, r2(-0.3 * e));
    r.highlightRoll = std::max(0.0, r2(0.2 * e));
    r.noiseReduction = r2(m.noiseEstimate);
    r.confidence = m.confidence;
    r.sceneType = m.sceneType;
    return r;
}

} // namespace oryn::AutoColorAnalysis
