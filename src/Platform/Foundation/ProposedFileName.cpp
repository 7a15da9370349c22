#include "Platform/Foundation/ProposedFileName.h"

#include "Platform/Foundation/ShownText.h"

#include <QChar>

#include <algorithm>

namespace oryn::ProposedFileName {

namespace {

bool isBreakOrSpace(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\t' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029
        || QChar::category(c) == QChar::Separator_Space;
}

/// The name's characters cleaned, without the cut to length.
QString cleaned(const QString& name)
{
    QString out;
    out.reserve(name.size());
    const auto append = [&out](char32_t c) {
        const QChar last = out.isEmpty() ? QChar() : out.back();
        if (c == U' ' && (out.isEmpty() || last == u' '))
            return;
        if (c == U'.' && last == u'.')
            return;
        if ((c == U'.' || c == U' ') && out.isEmpty())
            return;
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar::highSurrogate(c));
            out.append(QChar::lowSurrogate(c));
        } else {
            out.append(QChar(char16_t(c)));
        }
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        if (c == U'/' || c == U'\\')
            append(U'-');
        else if (isBreakOrSpace(c))
            append(U' ');
        else if (!ShownText::isUnshowable(c))
            append(c);
    }
    // Leading dots and spaces were never added; a dot or space can still follow a
    // removed character at the start ("\u202E.x"): strip again.
    qsizetype start = 0;
    while (start < out.size() && (out[start] == u'.' || out[start] == u' '))
        ++start;
    out.remove(0, start);
    while (!out.isEmpty() && out.back() == u' ')
        out.chop(1);
    return out;
}

/// `text` cut at a character's edge to at most `bytes` bytes of UTF-8.
QString fitted(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype units = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = QStringView(text).mid(end, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += units;
    }
    return text.left(end);
}

} // namespace

QString withExtension(const QString& base, const QString& extension, const QString& fallback)
{
    QString ext = cleaned(extension);
    ext.remove(u' ');
    ext.remove(u'.');
    const QString dotted = ext.isEmpty() ? QString() : u'.' + ext;
    QString stem = cleaned(base);
    while (stem.endsWith(u'.') || stem.endsWith(u' '))
        stem.chop(1);
    stem = fitted(stem, kMaxBytes - dotted.toUtf8().size());
    while (stem.endsWith(u'.') || stem.endsWith(u' '))
        stem.chop(1);
    if (stem.isEmpty())
        stem = fitted(cleaned(fallback), kMaxBytes - dotted.toUtf8().size());
    if (stem.isEmpty())
        stem = QStringLiteral("Untitled");
    return stem + dotted;
}

QString of(const QString& name, const QString& fallback)
{
    const QString clean = cleaned(name);
    // Only a short run of letters and digits after the last dot is an extension
    // ("Film 1.5 final" has none); the rest is all base.
    const qsizetype dot = clean.lastIndexOf(u'.');
    const QStringView tail = dot > 0 ? QStringView(clean).mid(dot + 1) : QStringView();
    constexpr qsizetype kLongestExtension = 10;
    const bool extension = !tail.isEmpty() && tail.size() <= kLongestExtension
        && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (!extension)
        return withExtension(clean, QString(), fallback);
    return withExtension(clean.left(dot), clean.mid(dot + 1), fallback);
}

std::optional<QString> problem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("it is empty");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("it holds a path separator");
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("it holds \"..\"");
    if (name.startsWith(u'.') || name.startsWith(u' '))
        return QStringLiteral("it starts with a dot or a space");
    if (name.toUtf8().size() > kMaxBytes)
        return QStringLiteral("it is longer than a file name may be");
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        if (c != U' ' && (isBreakOrSpace(c) || ShownText::isUnshowable(c)))
            return QStringLiteral("it holds U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    }
    return std::nullopt;
}

} // namespace oryn::ProposedFileName
