#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QColor>
#include <QString>

namespace oryn {

/// One complete look for subtitles, edited in the subtitle style editor and
/// recorded on subtitle clips as the parameters of their "subtitle_style" effect.
/// Colours are #RRGGBB text; sizes are for a 1080-line frame.
struct SubtitleStyle {
    enum class SubtitleAlignment { left, center, right };
    enum class SubtitleAnimation { none, fade, pop, typewriter, slideUp, slideDown };

    QString fontFamily = QStringLiteral("Inter");
    double fontSize = 28;
    QString fontWeight = QStringLiteral("Regular");
    QString fontColor = QStringLiteral("#FFFFFF");
    QString strokeColor = QStringLiteral("#000000");
    double strokeWidth = 2;
    QString backgroundColor = QStringLiteral("#000000");
    double backgroundOpacity = 0.5;
    double backgroundCornerRadius = 6;
    SubtitleAlignment alignment = SubtitleAlignment::center;
    double verticalPosition = 0.85;
    double horizontalMargin = 0.05;
    SubtitleAnimation animation = SubtitleAnimation::fade;
    double animationDuration = 0.15;
    qint64 maxCharsPerLine = 42;
    qint64 maxLines = 2;

    /// fontFamily-fontSize-fontColor, the size in its shortest form with ".0" for
    /// whole numbers ("Inter-28.0-#FFFFFF").
    QString id() const;

    /// A colour as #RRGGBB (upper case, alpha dropped); "#FFFFFF" for an invalid colour.
    static QString toHex(const QColor& color);
    /// A colour text read leniently: blanks trimmed, every "#" removed, an optional
    /// 0x, hexadecimal digits up to the first other character (none reads as 0);
    /// bits above 24 ignored. Always opaque.
    static QColor colorFromHex(const QString& text);

    bool operator==(const SubtitleStyle&) const = default;
};

template <>
struct EnumTraits<SubtitleStyle::SubtitleAlignment> {
    static constexpr std::array<EnumCase<SubtitleStyle::SubtitleAlignment>, 3> cases{{
        {SubtitleStyle::SubtitleAlignment::left, "Left"},
        {SubtitleStyle::SubtitleAlignment::center, "Center"},
        {SubtitleStyle::SubtitleAlignment::right, "Right"},
    }};
};

template <>
struct EnumTraits<SubtitleStyle::SubtitleAnimation> {
    static constexpr std::array<EnumCase<SubtitleStyle::SubtitleAnimation>, 6> cases{{
        {SubtitleStyle::SubtitleAnimation::none, "None"},
        {SubtitleStyle::SubtitleAnimation::fade, "Fade"},
        {SubtitleStyle::SubtitleAnimation::pop, "Pop"},
        {SubtitleStyle::SubtitleAnimation::typewriter, "Typewriter"},
        {SubtitleStyle::SubtitleAnimation::slideUp, "Slide Up"},
        {SubtitleStyle::SubtitleAnimation::slideDown, "Slide Down"},
    }};
};

/// The sixteen fields under their own names, in declaration order.
Json toJson(const SubtitleStyle& style);
/// Every key is required; a wrong type or unknown raw value fails the read.
JsonStatus fromJson(const Json& j, SubtitleStyle& out);

} // namespace oryn
