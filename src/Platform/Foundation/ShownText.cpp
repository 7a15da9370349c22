#include "Platform/Foundation/ShownText.h"

#include <QChar>

#include <algorithm>
#include <utility>

namespace oryn::ShownText {

namespace {

/// The code point at `i` of `text` and how many UTF-16 units it takes; an unpaired
/// surrogate is itself.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

QString escapeOf(char32_t c)
{
    switch (c) {
    case U'\n': return QStringLiteral("\\n");
    case U'\r': return QStringLiteral("\\r");
    case U'\t': return QStringLiteral("\\t");
    default: break;
    }
    return QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

QString codePointName(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool isUnshowable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

QString escaped(const QString& text, qsizetype bound)
{
    const QString ellipsis = QStringLiteral("…");
    QString out;
    out.reserve(std::min(text.size(), bound + 1));
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        const QString piece = isUnshowable(c) ? escapeOf(c) : text.mid(i, units);
        i += units;
        // Room is kept for the ellipsis whenever more text follows.
        if (out.size() + piece.size() > bound - (i < text.size() ? ellipsis.size() : 0)) {
            out += ellipsis;
            return out;
        }
        out += piece;
    }
    return out;
}

std::optional<QString> firstUnshowable(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        if (isUnshowable(c))
            return codePointName(c);
        i += units;
    }
    return std::nullopt;
}

} // namespace oryn::ShownText
