#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <optional>

namespace oryn {

// Conversions and frame arithmetic for numbers that come from outside (files,
// replies, typed text). None of them has undefined behaviour: NaN, infinities
// and overflow give "none" or a clamped value, as each name says.

/// The double as a 64-bit integer when it is finite, whole and within range.
constexpr std::optional<qint64> exactInt64(double value)
{
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(value >= -kLimit && value < kLimit))
        return std::nullopt; // NaN, infinities and out of range
    const auto whole = static_cast<qint64>(value);
    if (static_cast<double>(whole) != value)
        return std::nullopt;
    return whole;
}

/// The double truncated toward zero, when finite and within the 64-bit range.
constexpr std::optional<qint64> truncatedInt64(double value)
{
    constexpr double kLimit = 9223372036854775808.0;
    if (!(value >= -kLimit && value < kLimit))
        return std::nullopt;
    return static_cast<qint64>(value);
}

/// Rounds half away from zero and clamps into the 64-bit range; NaN gives `nanValue`.
inline qint64 roundedInt64Clamped(double value, qint64 nanValue = 0)
{
    if (std::isnan(value))
        return nanValue;
    constexpr double kLimit = 9223372036854775808.0;
    const double rounded = std::round(value);
    if (rounded >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (rounded < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

/// Sum, or none on overflow.
constexpr std::optional<qint64> checkedAdd(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

/// Difference, or none on overflow.
constexpr std::optional<qint64> checkedSub(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

/// Product, or none on overflow.
constexpr std::optional<qint64> checkedMul(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        return std::nullopt;
    return result;
}

/// Frame arithmetic that saturates at the ends of the 64-bit range instead of wrapping.
constexpr qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_add_overflow(a, b, &result))
        return result;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

constexpr qint64 saturatingSub(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_sub_overflow(a, b, &result))
        return result;
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

constexpr qint64 saturatingMul(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (!__builtin_mul_overflow(a, b, &result))
        return result;
    return ((a < 0) != (b < 0)) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

/// The 64-bit value as a 32-bit int when it fits.
constexpr std::optional<int> narrowToInt(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace oryn
