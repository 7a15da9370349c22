/*
 * Turns stored correction shifts into grade settings and runs them over a picture. The kernel
 * reads the shifts by key, settings limits them and switches on just the stages with something to
 * do, and apply passes the result to the parallel grade kernel. White balance is the ratio of two
 * black-body whites, with green lowered for tint. A null picture or settings without effect return
 * the input as it is.
 */
#include "Core/Engine/Picture/AutoColorNode.h"

#include "Platform/Media/ColorGradeKernel.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn::AutoColorNode {

namespace {

EffectParameterSchema numberOf(const char* key, const char* label, double low, double high)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.defaultValue = 0.0;
    s.minimum = low;
    s.maximum = high;
    return s;
}

// A green excess of 0.02 (tint 1) in an 8-bit mid-tone is about 9 % of green in
// linear light (2.2 × 0.02 / 0.5).
constexpr double kTintStops = 0.127;

} // namespace

std::array<double, 3> planckianWhite(double kelvin)
{
    // Kim et al.'s cubic fit of the locus in CIE xy.
    const double t = std::clamp(std::isfinite(kelvin) ? kelvin : 6500.0, 1667.0, 25000.0);
    const double t2 = t * t, t3 = t2 * t;
    const double x = t <= 4000 ? -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910
                               : -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
    const double x2 = x * x, x3 = x2 * x;
    const double y = t <= 2222 ? -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683
        : t <= 4000            ? -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867
                               : 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
    // From xy to XYZ with Y = 1; the matrix to linear sRGB that follows therefore has its middle
    // column as bare constants.
    const double cx = x / y, cz = (1.0 - x - y) / y;
    const double r = 3.2406 * cx - 1.5372 - 0.4986 * cz;
    const double g = -0.9689 * cx + 1.8758 + 0.0415 * cz;
    const double b = 0.0557 * cx - 0.2040 + 1.0570 * cz;
    // Blue falls below zero at the warm end of the range; the floor keeps it positive, as settings
    // divides by it.
    return {std::max(r, 1e-3) / g, 1.0, std::max(b, 1e-3) / g};
}

GradeSettings settings(double exposureShift, double temperatureShift, double tintShift, double contrastBoost,
                       double saturationBoost)
{
    // A value that is not finite counts as no shift, so one bad number leaves the other
    // corrections working.
    const auto finite = [](double v, double bound) { return std::isfinite(v) ? std::clamp(v, -bound, bound) : 0.0; };
    const double ev = finite(exposureShift, 4);
    const double kelvin = finite(temperatureShift, 20000);
    const double tint = finite(tintShift, 25);
    const double contrast = finite(contrastBoost, 1);
    const double saturation = finite(saturationBoost, 1);
    GradeSettings s;
    s.whiteBalanceEnabled = kelvin != 0 || tint != 0;
    if (s.whiteBalanceEnabled) {
        // planckianWhite clamps again, so shifts above 4833 change nothing more: 6500 − 4833 is
        // its lower end, 1667 K.
        const auto source = planckianWhite(6500.0 - kelvin);
        const auto target = planckianWhite(6500.0);
        // Both whites have green 1, so the green gain comes from tint alone: a tint of 1 gives
        // 2^−0.127, about 0.916.
        double r = target[0] / source[0], g = std::exp2(-kTintStops * tint), b = target[2] / source[2];
        // Grey keeps its luminance.
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        // For that tint without a temperature shift y is about 0.940, so red and blue rise to
        // 1.064 and green becomes 0.974.
        s.redGain = r / y;
        s.greenGain = g / y;
        s.blueGain = b / y;
    }
    s.exposureEnabled = ev != 0;
    s.exposureEV = ev;
    s.colorControlsEnabled = contrast != 0 || saturation != 0;
    s.contrast = std::max(0.0, 1.0 + contrast);
    s.saturation = std::max(0.0, 1.0 + saturation);
    return s;
}

QImage apply(const QImage& picture, const GradeSettings& settings, int threads)
{
    if (picture.isNull() || settings.isIdentity())
        return picture;
    // The copy shares its pixels until it is written to, so the kernel is given an image of its
    // own and not the caller's const one.
    QImage out = picture;
    ColorGradeKernel::applyParallel(out, settings, threads > 0 ? threads : QThread::idealThreadCount());
    return out;
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.parameters = {
        numberOf("exposureShift", "Exposure", -4, 4),     numberOf("temperatureShift", "Temperature", -20000, 20000),
        numberOf("tintShift", "Tint", -25, 25),           numberOf("contrastBoost", "Contrast", -1, 1),
        numberOf("saturationBoost", "Saturation", -1, 1), numberOf("strength", "Strength", 0, 1)};
    // Copied after the parameters are filled in, which the lookups by key need, and before the
    // kernel is set, so the captured node does not hold the kernel that holds it.
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const auto n = [&](const char* key) { return schema->number(values, QString::fromLatin1(key)); };
        // Strength is not passed on, because the stored shifts are already scaled by it.
        return apply(inputs.value(0),
                     settings(n("exposureShift"), n("temperatureShift"), n("tintShift"), n("contrastBoost"),
                              n("saturationBoost")),
                     context.threads);
    };
    return node;
}

} // namespace oryn::AutoColorNode
