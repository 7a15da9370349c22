/*
 * Draws a colour match by running each channel through one 256-entry tone curve, scaling red
 * against blue, and then scaling each pixel's distance from its luma. node() declares the
 * parameters with their ranges and a kernel that fills a ColorMatchAnalysis from the five
 * adjustments and passes it to apply(). The curve is built once per call, which leaves lookups and
 * a few multiplications for each pixel.
 */
#include "Core/Engine/Picture/ColorMatchGradeNode.h"

#include "Core/Engine/Picture/PerPixel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::ColorMatchGradeNode {

namespace {

EffectParameterSchema numberOf(const char* key, const char* label, double fallback, double low, double high)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.defaultValue = fallback;
    s.minimum = low;
    s.maximum = high;
    return s;
}

} // namespace

QImage apply(const QImage& picture, const ColorMatchAnalysis& a)
{
    if (picture.isNull())
        return picture;
    const bool tone = a.liftAdjust != 0 || a.gainAdjust != 0 || a.gammaAdjust != 0;
    if (!tone && a.warmthAdjust == 0 && a.saturationScale == 1.0)
        return picture;
    // A positive gamma gives an exponent below 1 and brightens: 0.25 gives 0.8. The floor of 0.1
    // limits the exponent to 10 and keeps a gamma of −1 or less from dividing by zero or turning
    // the exponent negative.
    const double exponent = 1.0 / std::max(0.1, 1.0 + a.gammaAdjust);
    std::array<double, 256> curve{};
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        // Lift raises black and keeps white in place: with 0.2, v = 0 becomes 0.2, 0.5 becomes 0.6
        // and 1 stays 1.
        const double lifted = v + a.liftAdjust * (1.0 - v);
        // The clamp has to come before pow, which gives NaN for a negative base with a fractional
        // exponent.
        curve[size_t(i)] = std::pow(std::clamp(lifted * (1.0 + a.gainAdjust), 0.0, 1.0), exponent);
    }
    const double redScale = 1.0 - 0.15 * std::clamp(a.warmthAdjust, -1.0, 1.0);
    const double blueScale = 1.0 + 0.15 * std::clamp(a.warmthAdjust, -1.0, 1.0);
    const double scale = std::clamp(a.saturationScale, 0.0, 2.0);
    return PerPixel::mapInBands(picture, [&](QRgb pixel) {
        double r = curve[size_t(qRed(pixel))] * redScale;
        double g = curve[size_t(qGreen(pixel))];
        double b = curve[size_t(qBlue(pixel))] * blueScale;
        // Luma is taken after the warmth scaling, so a saturation factor of 0 gives the grey of
        // the warmed pixel.
        const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        r = l + (r - l) * scale;
        g = l + (g - l) * scale;
        b = l + (b - l) * scale;
        return PerPixel::unitRgba(r, g, b, qAlpha(pixel));
    });
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.parameters = {numberOf("sourceMeanLuma", "Source Luma", 0, 0, 1),
                       numberOf("refMeanLuma", "Reference Luma", 0, 0, 1),
                       numberOf("sourceSaturation", "Source Saturation", 0, 0, 1),
                       numberOf("liftAdjust", "Lift", 0, -0.4, 0.4),
                       numberOf("gammaAdjust", "Gamma", 0, -0.5, 0.5),
                       numberOf("gainAdjust", "Gain", 0, -0.3, 0.3),
                       numberOf("warmthAdjust", "Warmth", 0, -1, 1),
                       numberOf("saturationScale", "Saturation", 1, 0, 2)};
    // Copied before the kernel is set, so the lambda holds a node without a kernel and does not
    // keep itself alive through the shared pointer.
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        ColorMatchAnalysis a;
        a.liftAdjust = schema->number(values, QStringLiteral("liftAdjust"));
        a.gammaAdjust = schema->number(values, QStringLiteral("gammaAdjust"));
        a.gainAdjust = schema->number(values, QStringLiteral("gainAdjust"));
        a.warmthAdjust = schema->number(values, QStringLiteral("warmthAdjust"));
        a.saturationScale = schema->number(values, QStringLiteral("saturationScale"));
        return apply(inputs.value(0), a);
    };
    return node;
}

} // namespace oryn::ColorMatchGradeNode
