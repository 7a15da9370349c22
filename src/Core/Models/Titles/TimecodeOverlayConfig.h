#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

#include <optional>

namespace oryn {

/// What one item of a timecode overlay shows.
enum class TimecodeDisplayMode { sequence, source, elapsed, dateTime, clipName, custom };

template <>
struct EnumTraits<TimecodeDisplayMode> {
    static constexpr std::array<EnumCase<TimecodeDisplayMode>, 6> cases{{
        {TimecodeDisplayMode::sequence, "Sequence Timecode"},
        {TimecodeDisplayMode::source, "Source Timecode"},
        {TimecodeDisplayMode::elapsed, "Elapsed Time"},
        {TimecodeDisplayMode::dateTime, "Date & Time"},
        {TimecodeDisplayMode::clipName, "Clip Name"},
        {TimecodeDisplayMode::custom, "Custom Text"},
    }};
};

/// The fixed sample text the generator's preview shows for a mode
/// ("01:23:45:12" for the sequence timecode).
QString previewSample(TimecodeDisplayMode mode);

/// Where an overlay sits in the frame (no middle-left or middle-right).
enum class TimecodePosition { topLeft, topCenter, topRight, bottomLeft, bottomCenter, bottomRight, center };

template <>
struct EnumTraits<TimecodePosition> {
    static constexpr std::array<EnumCase<TimecodePosition>, 7> cases{{
        {TimecodePosition::topLeft, "Top Left"},
        {TimecodePosition::topCenter, "Top Center"},
        {TimecodePosition::topRight, "Top Right"},
        {TimecodePosition::bottomLeft, "Bottom Left"},
        {TimecodePosition::bottomCenter, "Bottom Center"},
        {TimecodePosition::bottomRight, "Bottom Right"},
        {TimecodePosition::center, "Center"},
    }};
};

/// One timecode overlay: a line of text over a clip, optionally followed by a
/// second item, at one of seven places and in a chosen style. Recorded on a clip as
/// the parameters of a "timecode_overlay" effect and drawn by the compositor.
struct TimecodeOverlayConfig {
    TimecodeDisplayMode primaryMode = TimecodeDisplayMode::sequence;
    /// Only taken into account while `showSecondary` is true.
    std::optional<TimecodeDisplayMode> secondaryMode;
    bool showSecondary = false;
    TimecodePosition position = TimecodePosition::bottomCenter;
    double fontSize = 32.0;
    /// "#" and six hexadecimal digits.
    QString textColor = QStringLiteral("#FFFFFF");
    bool hasBackground = true;
    QString backgroundColor = QStringLiteral("#000000");
    double backgroundOpacity = 0.6;
    bool hasOutline = false;
    double outlineWidth = 1.0;
    QString customText = QStringLiteral("CONFIDENTIAL");
    /// A rate to count at instead of the timeline's.
    std::optional<double> frameRateOverride;
    /// Count drop-frame where the rate has it (29.97, 59.94).
    bool dropFrame = false;

    bool operator==(const TimecodeOverlayConfig&) const = default;
};

/// Every field under its own name; an absent optional is left out.
Json toJson(const TimecodeOverlayConfig& config);
/// Every non-optional key is required; an optional may be missing or null.
JsonStatus fromJson(const Json& j, TimecodeOverlayConfig& out);

} // namespace oryn
