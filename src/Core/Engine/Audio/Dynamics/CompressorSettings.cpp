/*
 * Turns the stored record into values the dynamics stage can run, and evaluates the static curve
 * from those same values so that both share one clamping. JSON goes through RecordJson.
 */
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

DynamicsStage::Settings CompressorSettings::stageSettings() const
{
    const CompressorSettings defaults;
    DynamicsStage::Settings s;
    // Non-finite values are replaced field by field before clamped() sees them, so one NaN leaves
    // the other settings alone.
    s.thresholdDB = finiteOr(threshold, defaults.threshold);
    s.ratio = finiteOr(ratio, defaults.ratio);
    s.kneeDB = finiteOr(kneeWidth, defaults.kneeWidth);
    s.attackMs = finiteOr(attack, defaults.attack);
    s.releaseMs = finiteOr(release, defaults.release);
    s.makeupDB = finiteOr(makeupGain, defaults.makeupGain);
    s.detector = DynamicsStage::Detector::peak;
    s.linked = true;
    return s.clamped();
}

double CompressorSettings::transferFunction(double inputDB) const
{
    const DynamicsStage::Settings stage = stageSettings();
    double y = compresses() ? DynamicsStage::curveDB(inputDB, stage) + stage.makeupDB : inputDB;
    // The ceiling caps the level after make-up: a curve value of -6 dB with 8 dB make-up gives 2,
    // which a -1 dB ceiling cuts to -1.
    if (enableLimiter)
        y = std::min(y, std::clamp(finiteOr(limiterCeiling, -1.0), -60.0, 0.0));
    return y;
}

Json toJson(const CompressorSettings& settings)
{
    return RecordJson::write(settings);
}

JsonStatus fromJson(const Json& j, CompressorSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
