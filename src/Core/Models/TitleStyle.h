#pragma once

#include <QString>

namespace oryn {

/// The look of a title: font, traits, colour, alignment, position (fractions of
/// the picture area, from its top-left corner), background plate, drop shadow and
/// outline. Sizes and offsets are in points; colours are hex texts.
struct TitleStyle {
    QString fontName = QStringLiteral("Helvetica");
    double fontSize = 48;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool allCaps = false;
    QString colorHex = QStringLiteral("#FFFFFF");
    QString alignment = QStringLiteral("center");
    double posX = 0.5;
    double posY = 0.8;
    QString backgroundStyle = QStringLiteral("none");
    double backgroundOpacity = 0.5;
    double baselineShift = 0;
    double tracking = 0;
    double lineSpacing = 0;
    bool shadowEnabled = false;
    QString shadowColor = QStringLiteral("#000000");
    double shadowOpacity = 0.5;
    double shadowBlur = 4;
    double shadowAngle = 315;
    double shadowDistance = 3;
    bool outlineEnabled = false;
    QString outlineColor = QStringLiteral("#000000");
    double outlineWidth = 2;
    QString animation = QStringLiteral("none");
    QString buildIn = QStringLiteral("none");
    QString buildOut = QStringLiteral("none");
    double buildInDuration = 0.5;
    double buildOutDuration = 0.5;

    bool operator==(const TitleStyle&) const = default;
};

/// One title drawn live over the viewer picture. `text` is also its identity in
/// the viewer's list.
struct TitleOverlay {
    QString text;
    TitleStyle style;
    bool operator==(const TitleOverlay&) const = default;
};

} // namespace oryn
