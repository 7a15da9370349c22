/*
 * Turns loudness values into bar fill, colour tone and alarm, and a meter reading into a
 * measurement with finite loudness and peak values.
 */
#include "Core/Store/Audio/LoudnessMeterScale.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::LoudnessMeterScale {

double fill(std::optional<double> lufs)
{
    const double v = lufs && !std::isnan(*lufs) ? *lufs : kFloorLUFS;
    // For example, −23 LUFS fills 47/70, about 0.67.
    return std::clamp((v - kFloorLUFS) / -kFloorLUFS, 0.0, 1.0);
}

Tone tone(std::optional<double> lufs, double targetLUFS)
{
    const double v = lufs && !std::isnan(*lufs) ? *lufs : kFloorLUFS;
    // With a target of −23, −21.5 is on target, −21 is exactly 2 above and so over, and −25 is
    // under.
    if (std::abs(v - targetLUFS) < 2.0)
        return Tone::onTarget;
    return v - targetLUFS >= 2.0 ? Tone::over : Tone::under;
}

bool truePeakAlarm(double truePeakDBFS)
{
    return truePeakDBFS > -1.0;
}

std::optional<LoudnessMeasurement> fromReading(const MeterReading& reading)
{
    if (reading.channels <= 0)
        return std::nullopt;
    const auto orFloor = [](double v) { return std::isfinite(v) ? std::max(v, kFloorLUFS) : kFloorLUFS; };
    LoudnessMeasurement m;
    m.momentaryLUFS = orFloor(reading.momentaryLUFS);
    m.shortTermLUFS = orFloor(reading.shortTermLUFS);
    m.integratedLUFS = orFloor(reading.integratedLUFS);
    // Converts linear peak to decibels: 0.5 gives about −6. Zero has no logarithm, hence the −120
    // floor.
    m.truePeakDBFS = reading.truePeak > 0 ? std::max(20.0 * std::log10(reading.truePeak), -120.0) : -120.0;
    m.loudnessRange = std::numeric_limits<double>::quiet_NaN();
    return m;
}

} // namespace oryn::LoudnessMeterScale
