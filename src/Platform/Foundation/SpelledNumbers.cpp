#include "Platform/Foundation/SpelledNumbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace oryn::SpelledNumbers {

namespace {

constexpr int kHundred = 100;
constexpr int kThousand = 1000;
constexpr int kMillion = 1000000;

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
        return kHundred;
    if (word == QLatin1String("thousand"))
        return kThousand;
    if (word == QLatin1String("million"))
        return kMillion;
    return -1;
}

bool isScale(int v)
{
    return v == kHundred || v == kThousand || v == kMillion;
}

bool isSeparator(const QString& token)
{
    return token == QLatin1String(" ") || token == QLatin1String("-");
}

/// One number spelled out, read from `tokens` at `i`: "twenty three", "one
/// hundred and twenty", "two thousand five hundred", "a hundred", "one point
/// five". `end` is the token after the number.
struct Reading {
    qint64 whole = 0;
    QString decimals;
    qsizetype end = 0;
};

std::optional<Reading> readNumber(const QStringList& tokens, qsizetype i)
{
    qsizetype j = i;
    // "a hundred", "a thousand": one of them.
    const bool article = tokens.at(j) == QLatin1String("a");
    if (article) {
        if (j + 2 >= tokens.size() || tokens.at(j + 1) != QLatin1String(" ") || !isScale(wordValue(tokens.at(j + 2))))
            return std::nullopt;
        j += 2;
    }
    const int first = wordValue(tokens.at(j));
    // A scale word needs a number before it ("hundred" alone is a word).
    if (first < 0 || (isScale(first) && !article))
        return std::nullopt;
    qint64 total = 0; // the thousands and millions read so far
    qint64 group = article ? 1 : 0; // below a thousand
    qint64 lastGroupScale = kMillion * qint64(kThousand);
    int last = -1;
    Reading reading;
    reading.end = j;
    while (j < tokens.size()) {
        const int v = wordValue(tokens.at(j));
        if (v < 0)
            break;
        if (v == kHundred) {
            if (last < 0 && !article)
                break;
            if (group % kHundred != group || group == 0)
                break; // "two hundred hundred"
            group *= kHundred;
        } else if (v == kThousand || v == kMillion) {
            if ((last < 0 && !article) || v >= lastGroupScale || group == 0)
                break;
            total += group * v;
            group = 0;
            lastGroupScale = v;
        } else if (last < 0 || isScale(last)) {
            // After a scale word only what is below it follows: "hundred and twenty".
            if (last == kHundred && group % kHundred != 0)
                break;
            group += v;
        } else if (last >= 20 && last % 10 == 0 && v < 10 && v > 0) {
            group += v; // "twenty three"
        } else {
            break; // "two three" are two numbers
        }
        last = v;
        reading.end = j + 1;
        // Joined by one space or hyphen; "and" joins only after a scale word.
        if (isScale(last) && j + 4 < tokens.size() && tokens.at(j + 1) == QLatin1String(" ")
            && tokens.at(j + 2) == QLatin1String("and") && tokens.at(j + 3) == QLatin1String(" ")) {
            const int next = wordValue(tokens.at(j + 4));
            if (next > 0 && next < kHundred) {
                j += 4;
                continue;
            }
        }
        if (j + 2 < tokens.size() && isSeparator(tokens.at(j + 1))) {
            j += 2;
            continue;
        }
        break;
    }
    reading.whole = total + group;
    // "point five", "point two five": each digit after the point is one word.
    if (reading.end + 2 < tokens.size() && tokens.at(reading.end) == QLatin1String(" ")
        && tokens.at(reading.end + 1) == QLatin1String("point")) {
        qsizetype k = reading.end + 1;
        QString decimals;
        while (k + 2 < tokens.size() && tokens.at(k + 1) == QLatin1String(" ")) {
            const int digit = wordValue(tokens.at(k + 2));
            if (digit < 0 || digit > 9)
                break;
            decimals += QString::number(digit);
            k += 2;
        }
        if (!decimals.isEmpty()) {
            reading.decimals = decimals;
            reading.end = k + 1;
        }
    }
    return reading;
}

QString decimalText(double value)
{
    return QString::number(value, 'g', 15);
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
        const std::optional<Reading> reading = readNumber(tokens, i);
        if (!reading) {
            out += tokens.at(i++);
            continue;
        }
        out += QString::number(reading->whole);
        if (!reading->decimals.isEmpty())
            out += QLatin1Char('.') + reading->decimals;
        i = reading->end;
    }
    // Digits with a spoken point: "1 point 5".
    static const QRegularExpression digitPoint(QStringLiteral(R"((?<![\w.])(\d+) point (\d+)(?![\w.]))"));
    out.replace(digitPoint, QStringLiteral("\\1.\\2"));
    // Fractions of a second and "a second" as numbers: "over half a second".
    static const QRegularExpression halfSecond(QStringLiteral(R"(\b(?:a\s+)?half\s+(?:a|of\s+a)\s+second\b)"));
    static const QRegularExpression quarterSecond(QStringLiteral(R"(\b(?:a\s+)?quarter\s+(?:a|of\s+a)\s+second\b)"));
    static const QRegularExpression aSecond(QStringLiteral(R"(\b(?:over|for|in)\s+a\s+second\b)"));
    out.replace(halfSecond, QStringLiteral("0.5 second"));
    // "one and a half seconds", "two and a quarter minutes", "one and three quarters".
    static const QRegularExpression andFraction(QStringLiteral(
        R"((?<![\w.])(\d+)\s+and\s+(a|\d+)\s+(half|halves|third|thirds|quarter|quarters|fifth|fifths|tenth|tenths)\b(?!\s+clips?\b))"));
    // "three quarters of a second", "two thirds of a second", "a half second".
    static const QRegularExpression fraction(QStringLiteral(
        R"((?<![\w.])(a|\d+)\s+(half|halves|third|thirds|quarter|quarters|fifth|fifths|tenth|tenths)(?:\s+of\s+an?)?(?=\s+(?:seconds?|minutes?|hours?|frames?|milliseconds?|lufs|db|x)\b))"));
    const auto denominator = [](const QString& word) {
        return word.startsWith(QLatin1String("hal"))    ? 2.0
            : word.startsWith(QLatin1String("thir"))    ? 3.0
            : word.startsWith(QLatin1String("quarter")) ? 4.0
            : word.startsWith(QLatin1String("fif"))     ? 5.0
                                                        : 10.0;
    };
    const auto numerator = [](const QString& word) { return word == QLatin1String("a") ? 1.0 : word.toDouble(); };
    for (QRegularExpressionMatch m = andFraction.match(out); m.hasMatch(); m = andFraction.match(out)) {
        const double value = m.captured(1).toDouble() + numerator(m.captured(2)) / denominator(m.captured(3));
        out.replace(m.capturedStart(), m.capturedLength(), decimalText(value));
    }
    out.replace(quarterSecond, QStringLiteral("0.25 second"));
    for (QRegularExpressionMatch m = fraction.match(out); m.hasMatch(); m = fraction.match(out)) {
        const double value = numerator(m.captured(1)) / denominator(m.captured(2));
        out.replace(m.capturedStart(), m.capturedLength(), decimalText(value));
    }
    // A share or a multiple of a speed is a factor: "a third of normal speed",
    // "two thirds of its speed", "half of the speed", "twice the speed".
    static const QRegularExpression shareOfSpeed(QStringLiteral(
        R"((?<![\w.])(?:(a|\d+)\s+)?(half|halves|third|thirds|quarter|quarters|fifth|fifths|tenth|tenths)\s+of\s+(?:the\s+|its\s+|their\s+)?(?:normal\s+|original\s+|regular\s+|current\s+|full\s+)?(speed|pace)\b)"));
    for (QRegularExpressionMatch m = shareOfSpeed.match(out); m.hasMatch(); m = shareOfSpeed.match(out)) {
        // "thirds of" alone names no count: only "half of" stands without one.
        const bool counted = m.capturedStart(1) >= 0;
        if (!counted && !m.captured(2).startsWith(QLatin1String("hal")))
            break;
        const double value = (counted ? numerator(m.captured(1)) : 1.0) / denominator(m.captured(2));
        out.replace(m.capturedStart(), m.capturedLength(), decimalText(value) + QStringLiteral("x ") + m.captured(3));
    }
    static const QRegularExpression twiceSpeed(QStringLiteral(
        R"(\b(twice|thrice)\s+(?:the\s+|its\s+|their\s+)?(?:normal\s+|original\s+|regular\s+|current\s+)?(speed|pace)\b)"));
    for (QRegularExpressionMatch m = twiceSpeed.match(out); m.hasMatch(); m = twiceSpeed.match(out))
        out.replace(m.capturedStart(), m.capturedLength(),
                    (m.captured(1) == QLatin1String("twice") ? QStringLiteral("2x ") : QStringLiteral("3x "))
                        + m.captured(2));
    out.replace(aSecond, QStringLiteral("over 1 second"));
    static const QRegularExpression minus(QStringLiteral(R"(\b(?:minus|negative)\s+(?=\d|\.\d))"));
    static const QRegularExpression plus(QStringLiteral(R"(\bplus\s+(?=\d|\.\d))"));
    out.replace(minus, QStringLiteral("-"));
    out.replace(plus, QStringLiteral("+"));
    return out;
}

} // namespace oryn::SpelledNumbers
