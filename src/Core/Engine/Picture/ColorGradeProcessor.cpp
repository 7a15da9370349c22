/*
 * Scales a grade's stored values into stage inputs and hands them to the grade kernel together
 * with the picture. settings() reads the parameters through number(), sets one enabled flag per
 * stage and gives the exposure, highlight/shadow and hue stages fixed inputs when they are off.
 * applyGrade() calls it first and leaves the kernel out when the result is an identity.
 */
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Platform/Media/ColorGradeKernel.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double number(const Effect& grade, const char* key)
{
    return CodableNumber::in(grade.parameters, QString::fromLatin1(key));
}

} // namespace

GradeSettings ColorGradeProcessor::settings(const Effect& grade)
{
    const double exposure = number(grade, "exposure") / 50.0;
    const double contrast = number(grade, "contrast") / 100.0;
    const double brightness = number(grade, "brightness") / 100.0;
    const double saturation = number(grade, "saturation") / 100.0;
    const double highlights = number(grade, "highlights") / 100.0;
    const double shadows = number(grade, "shadows") / 100.0;
    const double hue = number(grade, "hue") / 100.0;
    const double temperature = number(grade, "temperature") / 100.0;
    const double tint = number(grade, "tint") / 100.0;

    GradeSettings s;
    // Warmer lifts red and lowers blue, a positive tint lowers green (towards
    // magenta): at most half a stop each way, in linear light.
    s.whiteBalanceEnabled = temperature != 0.0 || tint != 0.0;
    if (s.whiteBalanceEnabled) {
        // A stored temperature of 100 gives a red gain of 2^0.5 ≈ 1.414 and a blue gain of 2^-0.5
        // ≈ 0.707.
        s.redGain = std::exp2(0.5 * temperature);
        s.greenGain = std::exp2(-0.5 * tint);
        s.blueGain = std::exp2(-0.5 * temperature);
    }
    s.exposureEnabled = exposure != 0.0;
    s.exposureEV = exposure;
    s.colorControlsEnabled = contrast != 0.0 || brightness != 0.0 || saturation != 0.0;
    s.contrast = std::max(0.0, 1.0 + contrast);
    s.brightness = brightness;
    s.saturation = std::max(0.0, 1.0 + saturation);
    s.highlightShadowEnabled = highlights != 0.0 || shadows != 0.0;
    // The stage takes single-precision amounts.
    s.highlightAmount = static_cast<float>(std::clamp(1.0 - highlights, 0.0, 1.0));
    // Centred on 0.5: a stored 30 gives 0.8, and from ±50 on the clamp holds the amount at 1 or 0.
    s.shadowAmount = static_cast<float>(std::clamp(0.5 + shadows, 0.0, 1.0));
    s.hueEnabled = hue != 0.0;
    s.hueAngle = static_cast<float>(hue);
    if (!s.exposureEnabled)
        s.exposureEV = 0.0;
    // With both values at 0 the formulas above give 1.0 and 0.5, so the shadow amount must be put
    // to 0.0 here.
    if (!s.highlightShadowEnabled) {
        s.highlightAmount = 1.0;
        s.shadowAmount = 0.0;
    }
    if (!s.hueEnabled)
        s.hueAngle = 0.0;
    return s;
}

QImage ColorGradeProcessor::applyGrade(const QImage& image, const Effect& grade)
{
    const GradeSettings s = settings(grade);
    if (s.isIdentity())
        return image;
    // QImage shares its pixels until a detaching write, so this copy is cheap, and the kernel is
    // given `out` instead of the caller's image.
    QImage out = image;
    ColorGradeKernel::apply(out, s);
    return out;
}

const Effect* firstEnabledGrade(const QList<Effect>& effects)
{
    return EffectNodeRegistry::firstEnabled(effects, EffectTypeName::colorGrade);
}

} // namespace oryn
