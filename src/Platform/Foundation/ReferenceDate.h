#pragma once

#include <QDateTime>

#include <optional>

namespace oryn {

/// Dates stored as a JSON number: seconds since 2001-01-01 00:00:00 UTC, with a
/// fraction. Sub-second precision is kept to the millisecond, which is what a
/// QDateTime holds.

/// 2001-01-01 00:00:00 UTC in milliseconds since 1970-01-01 00:00:00 UTC.
inline constexpr qint64 kReferenceDateMSecsSinceEpoch = 978'307'200'000;

/// Seconds from 2001-01-01 UTC to `date` (negative before it). An invalid date
/// gives NaN, which the JSON encoder refuses, so it cannot be stored by mistake.
double secondsSinceReferenceDate(const QDateTime& date);

/// The UTC date `seconds` after 2001-01-01 UTC, rounded to the nearest millisecond.
/// NaN, infinities and values outside the range of dates give none.
std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds);

} // namespace oryn
