#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/Checked.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace oryn::frames {

// Frame arithmetic of the engine and the solver. Sums and differences saturate at
// the ends of the 64-bit range instead of wrapping: no edit made from the
// editor's own inputs comes near those limits, and a document that does (a
// hand-edited file, a broken import) must still give a timeline back rather than
// undefined behaviour.

inline qint64 plus(qint64 a, qint64 b)
{
    return saturatingAdd(a, b);
}
inline qint64 minus(qint64 a, qint64 b)
{
    return saturatingSub(a, b);
}
inline qint64 atLeast(qint64 value, qint64 floor)
{
    return std::max(value, floor);
}
inline qint64 notNegative(qint64 value)
{
    return std::max<qint64>(value, 0);
}

enum class FrameRounding {
    nearest, ///< halves away from zero
    down, ///< towards minus infinity
    up, ///< towards plus infinity
};

/// Seconds at `rate` frames per second as a frame number. None when either value
/// is not finite, the rate is not positive or the result leaves the 64-bit range:
/// every seconds-to-frames step of a handler goes through here, so a NaN slider
/// value or a huge typed time is refused instead of becoming an arbitrary frame.
inline std::optional<qint64> fromSeconds(double seconds, double rate, FrameRounding rounding = FrameRounding::nearest)
{
    if (!std::isfinite(seconds) || !std::isfinite(rate) || rate <= 0.0)
        return std::nullopt;
    const double exact = seconds * rate;
    if (!std::isfinite(exact))
        return std::nullopt;
    double rounded = exact;
    switch (rounding) {
    case FrameRounding::nearest: rounded = std::round(exact); break;
    case FrameRounding::down: rounded = std::floor(exact); break;
    case FrameRounding::up: rounded = std::ceil(exact); break;
    }
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit || rounded < -limit)
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

/// One past the clip's last timeline frame.
inline qint64 endOf(const Clip& clip)
{
    return plus(clip.timelineStartFrame, clip.durationFrames);
}

} // namespace oryn::frames
