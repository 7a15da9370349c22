#pragma once

#include "Core/Models/Audio/LoudnessMeasurement.h"

namespace oryn {

/// What one strip's meter shows: the level of the sound that passed since the
/// last tick (sample peak, dBFS), the held peak, and the live loudness of the tap
/// (momentary, short-term and integrated since metering started, true peak).
struct MixMeterLevel {
    static constexpr double kFloorDB = -60.0;

    double levelDB = kFloorDB;
    double peakDB = kFloorDB;
    bool peakHeld = false; ///< the peak is within its hold time
    LoudnessMeasurement loudness;

    /// The level as a fraction of the meter (-60 dB … 0 dB → 0 … 1).
    double levelFraction() const { return (levelDB - kFloorDB) / -kFloorDB; }
    double peakFraction() const { return (peakDB - kFloorDB) / -kFloorDB; }

    bool operator==(const MixMeterLevel&) const = default;
};

} // namespace oryn
