/*
 * Builds the identifying text of a subtitle style, converts its colours between text and QColor,
 * and maps its fields to JSON. Colours stay plain text in the record, so reading JSON does not run
 * them through colorFromHex.
 */
#include "Core/Models/Captions/SubtitleStyle.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString SubtitleStyle::id() const
{
    // Seventeen significant digits are enough to restore any double. This value stays only when no
    // candidate compares equal, as with NaN.
    QString size = QString::number(fontSize, 'g', 17);
    // The shortest text that reads back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        // A size of 28.5 needs three digits: one or two give a rounded number that does not read
        // back as 28.5.
        const QString candidate = QString::number(fontSize, 'g', digits);
        if (candidate.toDouble() == fontSize) {
            size = candidate;
            break;
        }
    }
    // 28 becomes "28.0", while text with a point or an exponent stays as it is. The finite test
    // keeps the suffix off infinity and NaN.
    if (std::isfinite(fontSize) && !size.contains(QLatin1Char('.')) && !size.contains(QLatin1Char('e')))
        size += QStringLiteral(".0");
    return fontFamily + QLatin1Char('-') + size + QLatin1Char('-') + fontColor;
}

QString SubtitleStyle::toHex(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("#FFFFFF");
    // A colour may be held in another model such as HSV, so it is brought to RGB before its
    // channels are read.
    const QColor c = color.toRgb();
    // Rounds to the nearest step: 0.5 gives 127.5, then 128, written as 80. The clamp keeps each
    // channel within two hexadecimal digits.
    const auto channel = [](float v) { return std::clamp(int(std::lround(double(v) * 255.0)), 0, 255); };
    return QStringLiteral("#%1%2%3")
        .arg(channel(c.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(c.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(c.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor SubtitleStyle::colorFromHex(const QString& text)
{
    QString s = text.trimmed();
    s.remove(QLatin1Char('#'));
    qsizetype at = 0;
    // Removing "#" can bring blanks to the front, as in "# FF8000", which the first trim could not
    // reach.
    while (at < s.size() && s[at].isSpace())
        ++at;
    if (at + 1 < s.size() && s[at] == QLatin1Char('0')
        && (s[at + 1] == QLatin1Char('x') || s[at + 1] == QLatin1Char('X')))
        at += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; at < s.size(); ++at) {
        const char16_t c = s[at].unicode();
        const int digit = c >= u'0' && c <= u'9' ? c - u'0'
            : c >= u'a' && c <= u'f'             ? c - u'a' + 10
            : c >= u'A' && c <= u'F'             ? c - u'A' + 10
                                                 : -1;
        if (digit < 0)
            break;
        // Tested before multiplying, so the value stays below 37 bits and cannot wrap, however
        // long the text is. Leading zeros do not count towards the limit.
        overflow = overflow || value > 0xFFFFFFFFull;
        if (!overflow)
            value = value * 16 + quint64(digit);
    }
    // Beyond 32 bits there is no defined colour: black.
    if (overflow || value > 0xFFFFFFFFull)
        return QColor(Qt::black);
    // FF8000 gives 255, 128, 0. The digits form one number, so FFF is 0x000FFF and gives 0, 15,
    // 255; in an eight-digit text the first two are masked away.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

constexpr auto recordFields(std::type_identity<SubtitleStyle>)
{
    return std::tuple{field("fontFamily", &SubtitleStyle::fontFamily),
                      field("fontSize", &SubtitleStyle::fontSize),
                      field("fontWeight", &SubtitleStyle::fontWeight),
                      field("fontColor", &SubtitleStyle::fontColor),
                      field("strokeColor", &SubtitleStyle::strokeColor),
                      field("strokeWidth", &SubtitleStyle::strokeWidth),
                      field("backgroundColor", &SubtitleStyle::backgroundColor),
                      field("backgroundOpacity", &SubtitleStyle::backgroundOpacity),
                      field("backgroundCornerRadius", &SubtitleStyle::backgroundCornerRadius),
                      field("alignment", &SubtitleStyle::alignment),
                      field("verticalPosition", &SubtitleStyle::verticalPosition),
                      field("horizontalMargin", &SubtitleStyle::horizontalMargin),
                      field("animation", &SubtitleStyle::animation),
                      field("animationDuration", &SubtitleStyle::animationDuration),
                      field("maxCharsPerLine", &SubtitleStyle::maxCharsPerLine),
                      field("maxLines", &SubtitleStyle::maxLines)};
}

Json toJson(const SubtitleStyle& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, SubtitleStyle& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
