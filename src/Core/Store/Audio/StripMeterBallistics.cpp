#include "Core/Store/Audio/StripMeterBallistics.h"

#include "Core/Engine/Audio/AudioMeterTap.h"

#include <algorithm>
#include <cmath>

namespace oryn {

double StripMeterBallistics::fraction(double dbfs)
{
    if (!std::isfinite(dbfs))
        return dbfs > 0 ? 1.0 : 0.0;
    return std::clamp((dbfs - kFloorDB) / -kFloorDB, 0.0, 1.0);
}

std::optional<double> StripMeterBallistics::measuredPeakDB(const MeterReading& reading)
{
    if (reading.frames <= 0 || reading.channels <= 0)
        return std::nullopt;
    double peak = 0;
    for (int c = 0; c < std::min(reading.channels, MeterReading::kMaxChannels); ++c)
        peak = std::max(peak, reading.peak[size_t(c)]);
    return peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
}

void StripMeterBallistics::tick(std::optional<double> measuredDBFS, bool muted)
{
    if (muted) {
        level = std::max(level - kDecay, 0.0);
        peak = std::max(peak - kDecay, 0.0);
        holdTicks = 0;
        return;
    }
    const double target = measuredDBFS ? fraction(*measuredDBFS) : 0.0;
    if (level < target)
        level += (target - level) * kAttack;
    else
        level = std::max(level - kDecay, 0.0);
    // The held peak is what was measured, not the smoothed bar: a click shorter than a
    // tick still marks its true height.
    if (peak < std::max(level, target)) {
        peak = std::max(level, target);
        holdTicks = kPeakHoldTicks;
        return;
    }
    if (holdTicks > 0)
        --holdTicks;
    else
        peak = std::max(peak - kDecay * 0.5, 0.0);
}

StripMeterBallistics::Segment StripMeterBallistics::segment(int index, bool muted) const
{
    if (muted)
        return Segment::off;
    // A segment lights once the level reaches its lower edge; the bottom one only
    // with sound, so a silent bus reads dark.
    const bool lit = level > 0 && double(index) / kSegments <= level;
    const int peakIndex = int(peak * kSegments);
    if (peak > 0 && holdTicks > 0 && index == std::min(peakIndex, kSegments - 1))
        return Segment::peakMarker;
    if (!lit)
        return Segment::off;
    if (index >= kSegments - 2)
        return Segment::red;
    if (index >= kSegments - 4)
        return Segment::yellow;
    return Segment::green;
}

} // namespace oryn
