#pragma once

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// Where a burned-in timecode sits in the picture.
enum class BurnInPosition { topLeft, topCenter, topRight, center, bottomLeft, bottomCenter, bottomRight };

template <>
struct EnumTraits<BurnInPosition> {
    static constexpr std::array<EnumCase<BurnInPosition>, 7> cases{{
        {BurnInPosition::topLeft, "Top Left"},
        {BurnInPosition::topCenter, "Top Center"},
        {BurnInPosition::topRight, "Top Right"},
        {BurnInPosition::center, "Center"},
        {BurnInPosition::bottomLeft, "Bottom Left"},
        {BurnInPosition::bottomCenter, "Bottom Center"},
        {BurnInPosition::bottomRight, "Bottom Right"},
    }};
};

/// How a timecode is burned into the picture of a clip. Recorded on the clip as the
/// parameters of a "timecode_burnin" effect; the compositor draws it in the viewer
/// while `enabled`, and in an export only when `showOnFinalExport` is set too.
///
/// The colour fields hold lower-case names ("white", "yellow", "red", "black" for
/// the text; "black", "transparent", "white" for the box); no range is checked here.
struct TimecodeBurnInSettings {
    bool enabled = false;
    TimecodeFormat format = TimecodeFormat::hmsf;
    BurnInPosition position = BurnInPosition::bottomCenter;
    double fontSize = 24;
    QString fontColor = QStringLiteral("white");
    QString backgroundColor = QStringLiteral("black");
    double backgroundOpacity = 0.5;
    bool showOnFinalExport = false;
    /// Added to the frame count before it is written.
    qint64 startOffset = 0;
    /// Count the source clip's frames instead of the sequence's.
    bool showSourceTimecode = false;

    bool operator==(const TimecodeBurnInSettings&) const = default;
};

/// Every field under its own name; enumerations as their raw values.
Json toJson(const TimecodeBurnInSettings& settings);
/// Every key is required; a wrong type or an unknown raw value fails the read.
JsonStatus fromJson(const Json& j, TimecodeBurnInSettings& out);

} // namespace oryn
