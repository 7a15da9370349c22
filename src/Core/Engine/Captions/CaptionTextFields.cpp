/*
 * Tests characters, trims text, reads numbers and evens out line ends for the caption readers. The
 * only state kept between calls is one C locale, made on first use. Trimming returns views into
 * the caller's text, so that text must outlive the result. decimal() narrows what readNumber()
 * takes, and a field that cannot be read gives an empty optional, not zero.
 */
#include "Core/Engine/Captions/CaptionTextFields.h"

#include <QByteArray>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace oryn::CaptionTextFields {

namespace {

locale_t cLocale()
{
    // Built once and kept, so "1.5" reads the same under a user locale whose decimal sign is a
    // comma.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

QStringView trimmedBlanks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

QStringView trimmedBlanksAndBreaks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && (isBlank(s[from]) || isLineBreak(s[from])))
        ++from;
    while (to > from && (isBlank(s[to - 1]) || isLineBreak(s[to - 1])))
        --to;
    return s.mid(from, to - from);
}

std::optional<double> readNumber(QStringView field)
{
    if (field.isEmpty())
        return std::nullopt;
    const QChar first = field.front();
    // strtod skips leading white space, so " 5" would pass the end check below if it were not
    // refused here.
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r'
        || first == QChar(0))
        return std::nullopt;
    const QByteArray bytes = field.toUtf8();
    if (bytes.contains('\0'))
        return std::nullopt;
    char* end = nullptr;
    // This also takes "1e3", "inf" and "nan", so a caller that needs a finite value has to check
    // for one.
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<double> decimal(QStringView text)
{
    // strtod would take ".5" and "5."; here a point needs a digit on both sides.
    if (text.isEmpty() || text.front() == u'.' || text.back() == u'.')
        return std::nullopt;
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return std::nullopt;
    if (text.count(u'.') > 1)
        return std::nullopt;
    return readNumber(text);
}

std::optional<qint64> wholeDigits(QStringView text, qsizetype minDigits, qsizetype maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Keep maxDigits at 18 or less: any 18 digits fit in a qint64, 19 may not.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString withLineFeeds(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    // One pass, looking at most two characters ahead: the work is the text's
    // length however its line ends run.
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r') {
            *to++ = c;
            continue;
        }
        *to++ = QChar(u'\n');
        // In "a\r\r\nb" the CR at index 1 has written its LF; i moves to 3 and the loop goes on at
        // "b".
        if (i + 1 < size && text[i + 1] == u'\n')
            i += 1; // CR LF
        else if (i + 2 < size && text[i + 1] == u'\r' && text[i + 2] == u'\n')
            i += 2; // CR CR LF
    }
    out.truncate(to - out.constData());
    return out;
}

void countSkipped(qsizetype* skipped, QList<qsizetype>* skippedLines, qsizetype line)
{
    if (skipped)
        ++*skipped;
    if (skippedLines)
        skippedLines->append(line);
}

} // namespace oryn::CaptionTextFields
