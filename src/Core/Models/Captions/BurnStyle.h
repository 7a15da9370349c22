#pragma once

#include "Core/Models/CodableColor.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The style captions are burned into the picture with. Recorded on each burned
/// caption clip as the parameters of its "caption_burn" effect, which the subtitle
/// renderer reads.
struct BurnStyle {
    enum class CaptionPosition { bottomCenter, bottomLeft, topCenter, middle };

    QString fontName = QStringLiteral("Avenir Next");
    double fontSize = 40;
    QString fontWeight = QStringLiteral("Bold");
    CodableColor textColor{1, 1, 1, 1};
    bool hasOutline = true;
    double outlineWidth = 2;
    CodableColor outlineColor{0, 0, 0, 1};
    bool hasShadow = false;
    bool hasBackground = false;
    double backgroundOpacity = 0.6;
    CaptionPosition position = CaptionPosition::bottomCenter;
    double bottomMarginPercent = 8;
    qint64 maxCharsPerLine = 42;
    qint64 maxLines = 2;

    bool operator==(const BurnStyle&) const = default;
};

template <>
struct EnumTraits<BurnStyle::CaptionPosition> {
    static constexpr std::array<EnumCase<BurnStyle::CaptionPosition>, 4> cases{{
        {BurnStyle::CaptionPosition::bottomCenter, "Bottom Center"},
        {BurnStyle::CaptionPosition::bottomLeft, "Bottom Left"},
        {BurnStyle::CaptionPosition::topCenter, "Top Center"},
        {BurnStyle::CaptionPosition::middle, "Middle"},
    }};
};

/// Every field under its own name, the position as its raw value.
Json toJson(const BurnStyle& style);
/// All fourteen keys are required; a wrong type or unknown position fails the read.
JsonStatus fromJson(const Json& j, BurnStyle& out);

} // namespace oryn
