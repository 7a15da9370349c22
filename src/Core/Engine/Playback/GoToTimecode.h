#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// Reading the text of the go-to-timecode display: where the playhead would go.
///
/// Rules, first match wins, after trimming horizontal white space (not line
/// breaks) from both ends:
///  1. "+N", or "-N" with only digits after the minus: N frames from the current
///     frame.
///  2. Drop-frame timecode "HH:MM:SS;FF", counted as drop-frame at 29.97 and
///     59.94 (as an EDL writes it), as plain timecode at other rates. A label
///     drop-frame counting skips gives no target (see `refusal`).
///  3. Colon timecode, empty pieces dropped: "SS:FF", "MM:SS:FF" or "HH:MM:SS:FF",
///     each piece an integer, a second of the toolbar's timecode base (30 at
///     29.97, see Timecode::editorRate); a label the rate cannot have (frames
///     past the base, minutes or seconds past 59) gives no target.
///  4. Seconds: a C-locale floating-point number, optionally followed by a
///     lower-case "s", times max(rate, 1), truncated toward zero.
///  5. "frame" (any case) and a whole number, spaces allowed between: that frame.
/// Every target is at least 0. Arithmetic is checked: a result beyond 64 bits, or
/// seconds that give no finite frame count ("inf", "nan", 10,000 digits), give no
/// target rather than a wrapped or clamped one.
namespace GoToTimecode {

std::optional<qint64> parse(const QString& draft, double frameRate, qint64 currentFrame);

/// Why the text names no frame when it is timecode that cannot exist at the rate
/// (`Timecode::entryRefusal`); `parse` gives no target for it.
std::optional<QString> refusal(const QString& draft, double frameRate);

/// Whether the trimmed text reads as an offset ("+…", or "-" and digits): the
/// readout then names the frame it counts from.
bool isRelativeText(const QString& draft);

/// The examples line under the field; its frame example is the frame its timecode
/// example lands on at `frameRate`.
QString examples(double frameRate);

/// "→ frame T  (HH:MM:SS)", the hours, minutes and seconds of the target's
/// toolbar timecode, with "  [from C]" for relative text.
QString readout(const QString& draft, qint64 target, double frameRate, qint64 currentFrame);

} // namespace GoToTimecode
} // namespace oryn
