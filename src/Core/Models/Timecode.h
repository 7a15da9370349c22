#pragma once

#include "Core/Models/RationalFrameRate.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace oryn {

/// The six ways a frame position is written. The raw value is also the name the
/// user sees.
enum class TimecodeFormat { hmsf, hmsfDrop, framesOnly, feetFrames, seconds, milliseconds };

template <>
struct EnumTraits<TimecodeFormat> {
    static constexpr std::array<EnumCase<TimecodeFormat>, 6> cases{{
        {TimecodeFormat::hmsf, "HH:MM:SS:FF"},
        {TimecodeFormat::hmsfDrop, "HH:MM:SS;FF (DF)"},
        {TimecodeFormat::framesOnly, "Frames"},
        {TimecodeFormat::feetFrames, "Feet+Frames (35mm)"},
        {TimecodeFormat::seconds, "Seconds"},
        {TimecodeFormat::milliseconds, "Milliseconds"},
    }};
};

/// Frame positions as text and back, at an exact frame rate. The one place that
/// writes and reads timecode: the toolbar field, the inspector, the burn-in, EDLs
/// and caption files all go through it.
///
/// Rules shared by every form:
/// - a negative frame is written as its magnitude with a leading "-"
///   ("-00:00:00:01", "-0+01", "-0.033", "-33 ms");
/// - HH:MM:SS:FF counts `timecodeBase()` frames per timecode second (30 at 29.97,
///   24 at 23.976); hours do not wrap at 24;
/// - drop-frame (";" before the frames) skips frame numbers 0 and 1 (0–3 at 59.94)
///   at the start of every minute not divisible by ten, so the timecode keeps
///   pace with the clock. It exists only at 29.97 and 59.94; at any other rate the
///   drop-frame form is written and read as plain HH:MM:SS:FF;
/// - seconds (three decimals, rounded to nearest, halves away from zero) and
///   milliseconds (truncated toward zero) use the exact rate;
/// - feet+frames counts 16 frames per foot, whatever the rate.
/// All arithmetic is integer; no input, however large, overflows.
namespace Timecode {

/// Frames per foot of 35 mm film.
inline constexpr qint64 kFramesPerFoot = 16;

/// The rate at which every timecode the editor shows or reads counts, for a
/// timeline's frames per second: the exact ratio (29.97 stays 30000/1001), with a
/// rate below 1, above RationalFrameRate::kMaxTerm or not finite counted as 1. The toolbar, Go To, the tool panels,
/// clip names and exports all take their rate from here, so one frame has one
/// timecode everywhere.
RationalFrameRate editorRate(double fps);

/// The four fields of a frame's non-drop timecode, exactly as HH:MM:SS:FF writes
/// them; shorter labels (minutes:seconds, MM:SS:FF) are made from these fields so
/// they read the same frame as the toolbar. A negative frame counts as 0.
struct ClockFields {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 frames = 0;
    /// Whole timecode seconds: hours, minutes and seconds together.
    qint64 totalSeconds = 0;

    bool operator==(const ClockFields&) const = default;
};
ClockFields clockFields(qint64 frame, RationalFrameRate rate);

/// The fields of `count` units of which `perSecond` make a second: whole seconds
/// (perSecond 1), milliseconds (1000), hundredths (100). The sub-second rest is
/// `frames`. A negative count counts as 0; a perSecond below 1 counts as 1.
ClockFields unitFields(qint64 count, qint64 perSecond = 1);

/// The fields of a length in seconds: whole seconds, truncated toward zero (a value
/// that is negative or not finite counts as 0).
ClockFields secondsFields(double seconds);

/// `fields` laid out by `pattern`, the one way shorter clock labels are written:
/// "h"/"hh" hours, "m"/"mm" minutes, "s"/"ss" seconds, "f"/"ff"/"fff" frames (or the
/// sub-second rest of unitFields), a doubled or tripled letter padding with zeros to
/// that many digits. The first field written carries everything above it ("mm:ss"
/// of 1 h 2 min reads "62:00"; "s" alone is the whole seconds). A part in square
/// brackets is written only when the hours are not zero ("[h:]mm:ss"), and of two
/// patterns split by "|" the second is used from an hour on ("m:ss|h:mm:ss"); text
/// in single quotes and any other character are written as they stand.
QString clockText(const ClockFields& fields, QStringView pattern);

/// "m:ss", or "h:mm:ss" from an hour on: the short clock of lengths and elapsed times.
QString shortClock(const ClockFields& fields);

/// The seconds a clock reading names: hours × 3600 + minutes × 60 + seconds, the
/// fields not range-checked (0:90:00 is 90 minutes).
double clockSeconds(double hours, double minutes, double seconds);

/// The frame a reading of hours, minutes, seconds and frames names, a second
/// holding `rate.timecodeBase()` frames, the fields not range-checked; none when
/// the result does not fit 64 bits.
std::optional<qint64> clockFrames(qint64 hours, qint64 minutes, qint64 seconds, qint64 frames, RationalFrameRate rate);

/// A frame's position at a timeline's rate in the toolbar's HH:MM:SS:FF (never
/// drop-frame, as the toolbar), or laid out by `pattern` from the same fields.
QString readout(qint64 frame, double fps);
QString readout(qint64 frame, double fps, QStringView pattern);

/// Typed timecode with ";" before the frames ("00:01:00;02"): drop-frame counting
/// where the rate has it (29.97, 59.94), plain HH:MM:SS:FF elsewhere. None when
/// the text holds no ";" or is not such a timecode.
std::optional<qint64> parseTypedDropFrame(QStringView text, RationalFrameRate rate);

/// Why typed drop-frame timecode ("HH:MM:SS;FF") names no frame at `rate`, naming
/// the rule it breaks: a label drop-frame counting skips (";00" and ";01" at 29.97,
/// ";00" to ";03" at 59.94, at the start of every minute not divisible by ten), or
/// a field beyond its range. None for a label that names a frame, for a rate
/// without drop-frame counting, and for text of another shape.
std::optional<QString> dropFrameRefusal(QStringView text, RationalFrameRate rate);

/// Why typed text shaped as clock timecode ("SS:FF", "MM:SS:FF", "HH:MM:SS:FF",
/// ";" or "." before the frames of the full form; a leading sign allowed) is a
/// label `rate` cannot have: frames at or past the timecode base, minutes or
/// seconds past 59 (the leading field carries what lies above it and is not
/// limited), or a drop-frame label the rate's counting skips. None for a label
/// that can exist and for text of another shape. Every field that takes typed
/// timecode asks this first and shows the reason instead of moving anything.
std::optional<QString> entryRefusal(QStringView text, RationalFrameRate rate);

QString format(qint64 frame, TimecodeFormat format, RationalFrameRate rate);

/// The frame a text names, or none when the text is not a well-formed position in
/// that form at that rate (fields out of range, a frame number that drop-frame
/// skips, a result beyond the 64-bit range). Leading and trailing spaces are ignored;
/// HH:MM:SS:FF also accepts ";" or "." before the frames.
std::optional<qint64> parse(QStringView text, TimecodeFormat format, RationalFrameRate rate);

/// The form actually used at `rate`: the drop-frame form becomes HH:MM:SS:FF where
/// the rate has no drop-frame counting.
TimecodeFormat effectiveFormat(TimecodeFormat format, RationalFrameRate rate);

/// The forms offered at `rate`, in declaration order (drop-frame only at 29.97 and 59.94).
QList<TimecodeFormat> offeredFormats(RationalFrameRate rate);

} // namespace Timecode

} // namespace oryn
