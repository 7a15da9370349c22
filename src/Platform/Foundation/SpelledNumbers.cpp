#include "Platform/Foundation/SpelledNumbers.h"

#include <QRegularExpression>
#include <QStringList>

namespace oryn::SpelledNumbers {

namespace {

/// The value of one spelled number word, or -1.
int wordValue(QStringView word)
{
    static const char* const kSmall[] = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    for (int i = 0; i < 20; ++i)
        if (word == QLatin1String(kSmall[i]))
            return i;
    for (int i = 0; i < 8; ++i)
        if (word == QLatin1String(kTens[i]))
            return 20 + 10 * i;
    if (word == QLatin1String("hundred"))
        return 100;
    return -1;
}

} // namespace

QString withDigits(const QString& lowercase)
{
    QString text = lowercase;
    text.replace(QChar(0x2212), QLatin1Char('-'));
    static const QRegularExpression token(QStringLiteral("[a-z]+|[^a-z]+"));
    QStringList tokens;
    for (QRegularExpressionMatchIterator it = token.globalMatch(text); it.hasNext();)
        tokens << it.next().captured();
    QString out;
    for (qsizetype i = 0; i < tokens.size();) {
        if (wordValue(tokens.at(i)) < 0 || tokens.at(i) == QLatin1String("hundred")) {
            out += tokens.at(i++);
            continue;
        }
        // A run of number words joined by single spaces or hyphens: "twenty three".
        qint64 value = 0;
        qint64 last = -1;
        qsizetype j = i;
        qsizetype end = i;
        while (j < tokens.size()) {
            const int v = wordValue(tokens.at(j));
            if (v < 0)
                break;
            if (v == 100) {
                value = (value == 0 ? 1 : value) * 100;
            } else if (last >= 0 && !(last >= 20 && last % 10 == 0 && v < 10) && !(last == 100)) {
                break; // "two three" are two numbers
            } else {
                value += v;
            }
            last = v;
            end = j + 1;
            const bool joined = j + 2 < tokens.size()
                && (tokens.at(j + 1) == QLatin1String(" ") || tokens.at(j + 1) == QLatin1String("-"));
            if (!joined)
                break;
            j += 2;
        }
        out += QString::number(value);
        i = end;
    }
    // Fractions of a second and "a second" as numbers: "over half a second".
    static const QRegularExpression halfSecond(QStringLiteral(R"(\b(?:a\s+)?half\s+(?:a|of\s+a)\s+second\b)"));
    static const QRegularExpression quarterSecond(QStringLiteral(R"(\b(?:a\s+)?quarter\s+(?:a|of\s+a)\s+second\b)"));
    static const QRegularExpression aSecond(QStringLiteral(R"(\b(?:over|for|in)\s+a\s+second\b)"));
    out.replace(halfSecond, QStringLiteral("0.5 second"));
    // "one and a half seconds", "two and a quarter minutes".
    static const QRegularExpression andHalf(QStringLiteral(R"((\d+)\s+and\s+a\s+half\b)"));
    static const QRegularExpression andQuarter(QStringLiteral(R"((\d+)\s+and\s+a\s+quarter\b)"));
    out.replace(andHalf, QStringLiteral("\\1.5"));
    out.replace(andQuarter, QStringLiteral("\\1.25"));
    out.replace(quarterSecond, QStringLiteral("0.25 second"));
    out.replace(aSecond, QStringLiteral("over 1 second"));
    static const QRegularExpression minus(QStringLiteral(R"(\b(?:minus|negative)\s+(?=\d))"));
    static const QRegularExpression plus(QStringLiteral(R"(\bplus\s+(?=\d))"));
    out.replace(minus, QStringLiteral("-"));
    out.replace(plus, QStringLiteral("+"));
    return out;
}

} // namespace oryn::SpelledNumbers
