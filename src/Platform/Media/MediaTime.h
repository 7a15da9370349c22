#pragma once

#include <QtGlobal>

#include <cmath>
#include <compare>
#include <limits>

namespace oryn {

/// An exact media time: `value` ticks of 1/`timescale` seconds. The editor makes
/// every time at timescale 600 (divisible by 24, 25, 30 and 60). A timescale of 0
/// marks an invalid time, which is what conversions from non-finite seconds give.
///
/// Times compare exactly across timescales (cross-multiplied in 128 bits), so
/// 1/2 at 600 (300) equals 1/2 at 48000 (24000).
struct MediaTime {
    qint64 value = 0;
    qint32 timescale = 0;

    static constexpr qint32 kDefaultTimescale = 600;

    constexpr MediaTime() = default;
    constexpr MediaTime(qint64 ticks, qint32 scale)
        : value(ticks)
        , timescale(scale > 0 ? scale : 0)
    {
    }

    static constexpr MediaTime zero(qint32 scale = kDefaultTimescale) { return MediaTime(0, scale); }

    /// `seconds` at `scale`, rounded half away from zero and clamped to the 64-bit
    /// range; NaN and infinities give an invalid time.
    static MediaTime fromSeconds(double seconds, qint32 scale = kDefaultTimescale)
    {
        if (!std::isfinite(seconds) || scale <= 0)
            return {};
        const double ticks = std::round(seconds * static_cast<double>(scale)); // std::round: half away from zero
        constexpr double kLimit = 9223372036854775808.0;
        if (ticks >= kLimit)
            return MediaTime(std::numeric_limits<qint64>::max(), scale);
        if (ticks < -kLimit)
            return MediaTime(std::numeric_limits<qint64>::min(), scale);
        return MediaTime(static_cast<qint64>(ticks), scale);
    }

    constexpr bool isValid() const { return timescale > 0; }

    /// Seconds as a double; NaN for an invalid time.
    constexpr double seconds() const
    {
        return isValid() ? static_cast<double>(value) / static_cast<double>(timescale)
                         : std::numeric_limits<double>::quiet_NaN();
    }

    /// The same instant at another timescale, rounded half away from zero.
    constexpr MediaTime converted(qint32 scale) const
    {
        if (!isValid() || scale <= 0)
            return {};
        const __int128 num = static_cast<__int128>(value) * scale;
        const __int128 den = timescale;
        __int128 q = num / den;
        const __int128 r = num % den;
        if (2 * (r < 0 ? -r : r) >= den)
            q += (num < 0) ? -1 : 1;
        constexpr __int128 kMax = std::numeric_limits<qint64>::max();
        constexpr __int128 kMin = std::numeric_limits<qint64>::min();
        return MediaTime(static_cast<qint64>(q > kMax ? kMax : (q < kMin ? kMin : q)), scale);
    }

    /// Invalid times are equal to each other and order before every valid time.
    constexpr std::strong_ordering operator<=>(const MediaTime& other) const
    {
        if (!isValid() || !other.isValid())
            return isValid() <=> other.isValid();
        const __int128 lhs = static_cast<__int128>(value) * other.timescale;
        const __int128 rhs = static_cast<__int128>(other.value) * timescale;
        return lhs <=> rhs;
    }
    constexpr bool operator==(const MediaTime& other) const { return (*this <=> other) == 0; }
};

} // namespace oryn
