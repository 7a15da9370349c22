#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The rules of the toolbar's timecode element: how the playhead is shown as
/// hours:minutes:seconds:frames, how typed text becomes a frame, and what a
/// commit seeks to. Display and parsing use the same whole-number base, so a
/// shown timecode typed back reads as the frame it was made from.
///
/// Frames never wrap: text whose frame does not fit 64 bits, or a rate that is
/// not finite or too large, gives no value rather than a wrapped-around frame.
struct ToolbarTimecode {
    /// The frame rate rounded half away from zero, raised to 1: 23.976 → 24,
    /// 29.97 → 30, 0.4 → 1. None for a rate that is not finite or exceeds 64 bits.
    static std::optional<qint64> base(double frameRate);
    /// "HH:MM:SS:FF" of `frame` (negative shows as 0); hours grow past two digits.
    /// A rate without a base counts as 1 frame per second.
    static QString format(qint64 frame, double frameRate);
    /// The frame a typed text names (seconds:frames, minutes:seconds:frames,
    /// hours:minutes:seconds:frames, or a plain frame number), or none.
    /// None for a label the rate cannot have (see `refusal`).
    static std::optional<qint64> parse(const QString& text, double frameRate);
    /// Why typed timecode names no frame at the rate (Timecode::entryRefusal).
    static std::optional<QString> refusal(const QString& text, double frameRate);
    /// What Return seeks to: the parsed frame raised to 0, or none (no seek).
    static std::optional<qint64> commitTarget(const QString& text, double frameRate);
};

} // namespace oryn
