#pragma once

#include <optional>

namespace oryn {

struct MeterReading;

/// How a mixer strip's segment meter moves, 24 times a second, from what its bus's
/// tap measured since the last tick. The level rises 85 % of the way to the measured
/// peak each tick and falls 0.06 of the scale per tick; the highest measured peak is
/// held for two seconds (48 ticks), then falls half as fast. A muted strip only falls.
///
/// The scale is 0…1 over −60…0 dBFS in 12 segments of 5 dB: the top two (−10 dB
/// and up) are red, the next two yellow, the rest green. This is view state: the
/// strip keeps it while it is on screen; no store holds meter values.
struct StripMeterBallistics {
    static constexpr int kTicksPerSecond = 24;
    static constexpr int kSegments = 12;
    static constexpr double kFloorDB = -60.0;
    static constexpr double kAttack = 0.85;
    static constexpr double kDecay = 0.06;
    static constexpr int kPeakHoldTicks = 48;

    enum class Segment { off, green, yellow, red, peakMarker };

    double level = 0; ///< 0…1
    double peak = 0; ///< 0…1
    int holdTicks = 0;

    /// Position on the scale of a level in dBFS (−inf and NaN: 0).
    static double fraction(double dbfs);
    /// The largest sample of any channel of the reading in dBFS; none when nothing
    /// was played since the last look.
    static std::optional<double> measuredPeakDB(const MeterReading& reading);

    void tick(std::optional<double> measuredDBFS, bool muted);
    Segment segment(int index, bool muted) const;

    bool operator==(const StripMeterBallistics&) const = default;
};

} // namespace oryn
