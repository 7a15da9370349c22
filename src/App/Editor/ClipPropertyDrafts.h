#pragma once

#include <QString>

#include <optional>

namespace oryn {

// How the clip property sheets read and write their texts. The sheets (for
// their badges and buttons) and the apply handlers (for the edit) share these,
// so what the sheet calls valid is exactly what the handler applies.
namespace ClipPropertyDrafts {

/// A number spelled by the whole of `text` as the C library reads one in the C
/// locale (optional sign, digits with one full stop, exponent, "inf", "nan");
/// none for an empty text, leading white space or anything after the number.
std::optional<double> cNumber(QStringView text);

/// The duration as "m:ss:ff" from the toolbar's fields at the timeline's rate
/// (minutes not padded nor limited to 59).
QString durationText(qint64 frames, double frameRate);

/// The frame count a duration text asks for: "m:s:f" or "s:f" with a second of
/// ⌊max(rate, 1)⌋ frames (a part that is no integer counts 0), otherwise the whole
/// untrimmed text as a frame count, else `current`. None when the sum leaves
/// the 64-bit range.
std::optional<qint64> parseDuration(const QString& draft, double frameRate, qint64 current);

/// Why a duration text is a clock label the rate cannot have ("0:02:45" at 25 fps,
/// "1:75:00"): frames at or past the second's frames, seconds past 59 after the
/// minutes (Timecode::entryRefusal). None for any other text.
std::optional<QString> durationRefusal(const QString& draft, double frameRate);

/// A speed text in percent, cleaned (spaces and tabs off both ends, every "%"
/// removed) and read with cNumber(). None for text that spells no number and
/// for numbers whose whole percent cannot be written (not finite, or 2^63 or
/// more in magnitude). 0 and negative values are valid.
std::optional<double> parsePercent(const QString& draft);

/// ⌊|value|⌋ as decimal digits; values outside the 64-bit range read as 0.
QString wholeMagnitude(double value);
/// ⌊value⌋ toward zero with its sign; values outside the 64-bit range read as 0.
QString wholeSigned(double value);

/// The custom speed sheet's badge for a valid percentage: "Reverse 50%" for
/// a negative value, else "150%".
QString speedReading(double percent);

/// The undo name of a retime or speed preset: "Reverse", "Normal Speed" or
/// ⌊speed × 100⌋ + "% Speed".
QString retimeStepName(double speed);

} // namespace ClipPropertyDrafts

} // namespace oryn
