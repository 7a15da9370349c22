#pragma once

#include <QString>

namespace oryn {

// The pieces the edit handlers build their status texts from.
namespace EditStatusText {

/// `noun` with "s" unless `count` is exactly 1 (0 takes the plural).
QString counted(qint64 count, const QString& noun);
/// "m:ss" for whole seconds (minutes not padded).
QString minutesSeconds(qint64 seconds);
/// Whole seconds of `frame` at the rate truncated toward zero (at least 1).
qint64 wholeSecondsTruncatedRate(qint64 frame, double frameRate);
/// `frame` seconds at max(rate, 1) as "%.1f".
QString secondsOneDecimal(qint64 frames, double frameRate);
/// The rate truncated toward zero as an integer; 0 for a rate that is not finite.
qint64 truncatedRate(double frameRate);
/// ⌊max(rate, 1) × seconds⌋, at least 1; a rate that is not finite counts as 1.
qint64 framesForSeconds(double frameRate, double seconds);

} // namespace EditStatusText

} // namespace oryn
