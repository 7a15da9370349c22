#pragma once

#include "Core/Models/InterchangeLimits.h"

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace oryn {

// Times in interchange documents are rational seconds ("1001/30000s", "3s", "0s").
// They are read as exact fractions and go to the nearest frame, so a time on a
// frame boundary gives that frame, whatever the rate (15015/30000s at 30000/1001
// fps is frame 15, never 14 through a rounding error), and so does one its writer
// rounded to a few digits.

/// Frame counts read from a document are kept within ±this bound (about a thousand
/// years at 30 fps), so that starts, durations and their sums never overflow.
inline constexpr qint64 kMaxInterchangeFrames = InterchangeLimits::kMaxFrames;

/// A frame rate as an exact fraction: `num / den` frames per second, `den` > 0.
/// The default is 30 fps, the rate of a document that names no format.
struct InterchangeRate {
    qint64 num = 30;
    qint64 den = 1;

    double fps() const { return static_cast<double>(num) / static_cast<double>(den); }
    bool isPositive() const { return num > 0; }
    bool operator==(const InterchangeRate&) const = default;
};

/// A frame count read from a time value, with how it was read.
struct InterchangeFrames {
    enum class Status {
        ok,
        /// Not a time; counts as 0 frames.
        unreadable,
        /// Beyond ±kMaxInterchangeFrames; held at the bound.
        clamped,
    };
    qint64 frames = 0;
    Status status = Status::ok;
    bool operator==(const InterchangeFrames&) const = default;
};

/// Reads one strict decimal number: an optional sign, digits, and an optional
/// fraction ("29.97", "-3", ".5"). No spaces, exponents, hexadecimal, "nan" or "inf".
bool isInterchangeDecimal(QStringView text);

/// The rate that a frame duration stands for: "1001/30000s" gives 30000/1001,
/// "1/25s" gives 25. None when the text is not two numbers around "/" or the first
/// is not greater than 0; a second piece of 0 or less gives a rate of 0 or less.
std::optional<InterchangeRate> parseInterchangeRate(QStringView frameDuration);

/// Writers keep a rate's denominator at most this large, so that a frame count
/// within ±kMaxInterchangeFrames times it fits 64 bits.
inline constexpr qint64 kMaxInterchangeRateDenominator = 1'000'000;

/// The exact fraction a rate in frames per second stands for, as writers put it
/// in a document: the simplest fraction that is the same double (28.306 gives
/// 14153/500, 12.5 gives 25/2, 30000.0 / 1001 gives 30000/1001), or the closest
/// one whose denominator is at most kMaxInterchangeRateDenominator. None for a
/// rate that is not finite, not above 0 or beyond 64 bits.
std::optional<InterchangeRate> exactInterchangeRate(double fps);

/// The one reader of a time as an interchange file writes it, as frames at `rate`
/// to the nearest frame (halves away from zero): a fraction ("1001/30000s",
/// "10033333333/1000000000s"), a decimal ("1.5s", "0.99999999s") or an integer
/// ("3s", "3"), one trailing "s" optional; or SMPTE time code "HH:MM:SS:FF" whose
/// frames run up to the rate's whole frames a second (29 at 29.97, 59 at 60), with
/// ";" before the frames for drop-frame at 29.97 and 59.94. A rate of 0 or less
/// gives 0 frames.
InterchangeFrames parseInterchangeFrames(QStringView time, InterchangeRate rate);

} // namespace oryn
