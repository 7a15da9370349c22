#pragma once

#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct Effect;

/// The look of a title: font, traits, colour, alignment, position (fractions of
/// the picture, from its top-left corner), background plate, build animations,
/// spacing, drop shadow and outline. Sizes, offsets, tracking, blur and outline
/// width are project pixels; colours are hex texts ("#RRGGBB").
///
/// A title clip carries its style as one effect of type "title_style" whose
/// parameters are the thirty fields below by name (fromClip() / toEffect()). The
/// value validates nothing: texts and numbers are kept as given.
struct TitleStyle {
    QString fontName = QStringLiteral("HelveticaNeue");
    double fontSize = 72;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString colorHex = QStringLiteral("#FFFFFF");
    QString alignment = QStringLiteral("center");
    double posX = 0.5;
    double posY = 0.8;
    QString backgroundStyle = QStringLiteral("none");
    double backgroundOpacity = 0.5;
    QString animation = QStringLiteral("none");
    QString buildIn = QStringLiteral("none");
    QString buildOut = QStringLiteral("none");
    double buildInDuration = 0.5;
    double buildOutDuration = 0.5;
    bool strikethrough = false;
    bool allCaps = false;
    double baselineShift = 0;
    double tracking = 0;
    double lineSpacing = 0;
    bool shadowEnabled = false;
    QString shadowColor = QStringLiteral("#000000");
    double shadowOpacity = 0.75;
    double shadowBlur = 5;
    double shadowAngle = 315;
    double shadowDistance = 5;
    bool outlineEnabled = false;
    QString outlineColor = QStringLiteral("#000000");
    double outlineWidth = 2;

    bool operator==(const TitleStyle&) const = default;

    /// The effect type a clip carries its style in.
    static EffectType effectType() { return EffectTypeName::titleStyle; }

    /// The style of the first "title_style" effect of the clip's stack (enabled or
    /// not); the defaults without a clip or such an effect. Read field by field:
    /// a missing or mistyped parameter gives that field's default.
    static TitleStyle fromClip(const Clip* clip);
    /// The "title_style" effect for this style: thirty parameters (texts as strings,
    /// numbers and flags as doubles, flags 1 or 0), enabled, no keyframes; its id is
    /// `existingID` when given (an empty text too), else a new upper-case UUID.
    Effect toEffect(const std::optional<QString>& existingID = std::nullopt) const;
    /// Writes this style to the clip: every "title_style" effect is removed and
    /// toEffect() of the first removed one's id appended at the end.
    void writeTo(Clip& clip) const;

    static constexpr auto fields()
    {
        using S = TitleStyle;
        return std::tuple{field("fontName", &S::fontName),
                          field("fontSize", &S::fontSize),
                          field("bold", &S::bold),
                          field("italic", &S::italic),
                          field("underline", &S::underline),
                          field("colorHex", &S::colorHex),
                          field("alignment", &S::alignment),
                          field("posX", &S::posX),
                          field("posY", &S::posY),
                          field("backgroundStyle", &S::backgroundStyle),
                          field("backgroundOpacity", &S::backgroundOpacity),
                          field("animation", &S::animation),
                          field("buildIn", &S::buildIn),
                          field("buildOut", &S::buildOut),
                          field("buildInDuration", &S::buildInDuration),
                          field("buildOutDuration", &S::buildOutDuration),
                          field("strikethrough", &S::strikethrough),
                          field("allCaps", &S::allCaps),
                          field("baselineShift", &S::baselineShift),
                          field("tracking", &S::tracking),
                          field("lineSpacing", &S::lineSpacing),
                          field("shadowEnabled", &S::shadowEnabled),
                          field("shadowColor", &S::shadowColor),
                          field("shadowOpacity", &S::shadowOpacity),
                          field("shadowBlur", &S::shadowBlur),
                          field("shadowAngle", &S::shadowAngle),
                          field("shadowDistance", &S::shadowDistance),
                          field("outlineEnabled", &S::outlineEnabled),
                          field("outlineColor", &S::outlineColor),
                          field("outlineWidth", &S::outlineWidth)};
    }
};

size_t qHash(const TitleStyle& style, size_t seed = 0);
/// Thirty members named as the fields: strings, numbers and booleans.
Json toJson(const TitleStyle& style);
/// Strict: every member is required with its own JSON type (a flag given as 1 fails).
JsonStatus fromJson(const Json& j, TitleStyle& out);

/// One title drawn live over the viewer picture. `text` is also its identity in
/// the viewer's list.
struct TitleOverlay {
    QString text;
    TitleStyle style;
    bool operator==(const TitleOverlay&) const = default;
};

} // namespace oryn
