#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// A length or a place in time as a user typed it into a request: "5 seconds",
/// "-5 s", "minus five seconds", "2.5s", "500 ms", "1e3 ms", "2 min 10 sec",
/// "one and a half seconds", "1:30", "01:02:03", "00:00:05:15" (timecode at the
/// timeline's rate), "95 frames" or "frame 95". Every command that takes a time
/// reads it here, so the same words mean the same time everywhere, the sign is
/// kept, and a command can refuse naming the value exactly as typed.
struct TypedDuration {
    /// The words as typed ("-5 seconds", "frame 95"), for toasts and refusals.
    QString typed;
    /// Signed seconds; for frame and timecode forms, the frames at the rate read.
    double seconds = 0;
    /// Set for the frame and timecode forms: the exact frame count typed.
    std::optional<qint64> exactFrames;
    /// Why the words cannot be one time: a range ("1 to 2 seconds"), two times,
    /// a timecode whose fields do not fit the rate, a fraction of a frame.
    QString refusal;

    bool isNegative() const { return seconds < 0 || (exactFrames && *exactFrames < 0); }
    /// The frame count at `fps` (the earlier frame for a time between two), or
    /// none beyond any timeline.
    std::optional<qint64> framesAt(double fps) const;

    /// The first time the text names, or none when it names none (a bare number
    /// names no time). `text` is lower case; spelled numbers are read as digits.
    static std::optional<TypedDuration> find(const QString& text, double fps);
};

} // namespace oryn
