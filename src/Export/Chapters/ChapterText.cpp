#include "Export/Chapters/ChapterText.h"

namespace oryn {

QString ChapterText::oneLine(const QString& title)
{
    QString out = title;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    return out;
}

QString ChapterText::cueLine(const QString& title)
{
    QString out = oneLine(title);
    while (out.contains(QLatin1String("-->")))
        out.replace(QLatin1String("-->"), QLatin1String("->"));
    return out.trimmed().isEmpty() ? QStringLiteral(" ") : out;
}

QString ChapterText::xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || c.category() == QChar::Other_Control || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

} // namespace oryn
