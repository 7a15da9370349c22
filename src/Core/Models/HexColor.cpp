/*
 * Converts between stored colour texts and QColor. Both directions fall back to white, for
 * unreadable text and for an invalid colour, so neither reports an error to the caller.
 */
#include "Core/Models/HexColor.h"

#include <algorithm>
#include <cmath>

namespace oryn::HexColor {

QColor colorFromHex(const QString& text)
{
    QString hex = text.trimmed();
    hex.remove(QLatin1Char('#'));
    // Runs after the "#" is gone, so "#F0A" counts as three characters and becomes "FF00AA".
    if (hex.size() == 3) {
        QString doubled;
        for (const QChar c : std::as_const(hex))
            doubled += QString(2, c);
        hex = doubled;
    }
    const QColor white(255, 255, 255);
    if (hex.size() != 6)
        return white;
    uint value = 0;
    for (const QChar c : std::as_const(hex)) {
        const char16_t u = c.unicode();
        const int digit = u >= u'0' && u <= u'9' ? u - u'0'
            : u >= u'a' && u <= u'f'             ? u - u'a' + 10
            : u >= u'A' && u <= u'F'             ? u - u'A' + 10
                                                 : -1;
        if (digit < 0)
            return white;
        // Six digits fill at most 24 bits, so this cannot overflow. "FF8000" splits below into
        // 255, 128 and 0.
        value = value * 16 + uint(digit);
    }
    return QColor(int((value >> 16) & 255), int((value >> 8) & 255), int(value & 255));
}

QString hexFromColor(const QColor& colour)
{
    // Other colour models, such as HSV, are converted first, because the red, green and blue
    // components are read below.
    const QColor rgb = colour.isValid() ? colour.toRgb() : QColor(255, 255, 255);
    const auto channel = [](float component) {
        const double scaled = double(component) * 255.0;
        // A component of 0.5 scales to 127.5, rounds to 128 and is written as "80". The finite
        // test comes first because converting NaN to int is undefined.
        return std::isfinite(scaled) ? int(std::clamp(std::round(scaled), 0.0, 255.0)) : 255;
    };
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace oryn::HexColor
