#pragma once

namespace oryn {

/// The level distribution of a clip's sound that the gate panel proposes a
/// threshold from (10 ms windows, dBFS).
struct GateLevelReading {
    double noiseFloorDB = -55.0; ///< 5th percentile of the window levels
    double signalPeakDB = -6.0; ///< 95th percentile
    double gateOpenPercent = 0.0; ///< windows more than 10 dB above the floor
    double suggestedThreshold = -47.0; ///< the floor + 8 dB

    bool operator==(const GateLevelReading&) const = default;
};

} // namespace oryn
