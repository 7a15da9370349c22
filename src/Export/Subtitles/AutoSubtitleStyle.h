#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// The look of the subtitles panel's captions. The ASS export carries it as its
/// Default style (font, size, bold, italic, placement, background opacity).
struct AutoSubtitleStyle {
    QString fontName = QStringLiteral("Noto Sans");
    double fontSize = 24;
    QString textColor = QStringLiteral("white");
    double backgroundOpacity = 0.6;
    QString position = QStringLiteral("bottom"); ///< "top", "bottom" or "center"
    bool isBold = false;
    bool isItalic = false;
    qint64 maxCharsPerLine = 42;
    qint64 maxLines = 2;

    bool operator==(const AutoSubtitleStyle&) const = default;
};

/// All nine keys, in field order.
Json toJson(const AutoSubtitleStyle& style);
/// Every key is required.
JsonStatus fromJson(const Json& j, AutoSubtitleStyle& out);

} // namespace oryn
