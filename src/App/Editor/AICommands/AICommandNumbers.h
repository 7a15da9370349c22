#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// How the built-in typed commands read the numbers a user writes: spelled
/// numbers and signs become digits first, so "minus sixteen" and "-16" are one
/// reading, and a refusal can name the value exactly as it was understood.
namespace AICommandNumbers {

/// `normalized` with spelled numbers ("two", "twenty three", "twenty-three",
/// "one hundred") written as digits, "minus"/"negative" before a number as "-",
/// "plus" as "+", and the typographic minus as "-". Ordinals and fractions
/// ("second", "quarter") are left as words.
QString withDigits(const QString& normalized);

/// `value` as a short decimal ("6", "-16", "1.5").
QString shortNumber(double value);

/// A loudness target the command names, or why it cannot be used.
struct LoudnessReading {
    /// The target in LUFS; none when the command names no number.
    std::optional<double> target;
    /// Set when the command names a target that cannot be used.
    QString refusal;
};

/// The loudness the user typed: a number before "lufs", "lkfs" or "lu", a number
/// after "to" in a normalize command, or a signed number. An unsigned number is
/// read below full scale ("14 lufs" is -14), as loudness targets are written; a
/// plus sign or a value outside kLowestLUFS … kHighestLUFS refuses with the range.
LoudnessReading loudness(const QString& normalized);
inline constexpr double kLowestLUFS = -70;
inline constexpr double kHighestLUFS = 0;

/// A playback speed the command names, or why it cannot be used.
struct SpeedReading {
    std::optional<double> speed;
    QString refusal;
};
/// Numbers first ("0.25x", "3x", "25%", "three times"), then named speeds
/// ("quarter", "half", "double", "normal"), and only then the bare "slow
/// motion" (half speed). Outside kSlowestSpeed … kFastestSpeed refuses.
/// A sign is kept (and refused), and a range ("between 2x and 3x") refuses.
SpeedReading speed(const QString& normalized);
/// "100x faster", "make it 3 times slower", "twice as fast": a factor and a pace
/// word, which only a speed command takes.
bool namesSpeedFactor(const QString& normalized);
inline constexpr double kSlowestSpeed = 0.01;
inline constexpr double kFastestSpeed = 64;

/// A change of clip volume the command names, or why it cannot be used.
struct VolumeReading {
    /// The change in dB ("raise by 3 dB": +3), or the level to set ("set the
    /// volume to -6 dB": -6, with `absolute`); none when the command names none.
    std::optional<double> decibels;
    bool absolute = false;
    /// The amount as typed ("+3 dB", "-6 dB", "50%").
    QString typed;
    QString refusal;
};
/// "raise/increase/boost/turn up the volume by 3 dB", "lower/reduce/turn down …
/// by 3 dB", "set the volume to -6 dB" or "to 50%". A sign that contradicts the
/// verb, a range or a missing unit refuses.
VolumeReading volume(const QString& normalized);
/// The clip levels a volume command may reach.
inline constexpr double kQuietestVolumeDB = -60;
inline constexpr double kLoudestVolumeDB = 12;

/// How many copies a duplicate command asks for, or why that count cannot be used.
struct CountReading {
    /// None when the command names no count (one copy).
    std::optional<qint64> count;
    QString refusal;
};
/// "twice", "three times", "5 copies", "once"; outside 1 … kMostCopies refuses
/// with the range, and so do a fraction and a range ("2 to 3 times").
CountReading copies(const QString& normalized);
inline constexpr qint64 kMostCopies = 20;

} // namespace AICommandNumbers

} // namespace oryn
