#include "App/Editor/AICommands/AICommandNumbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace oryn::AICommandNumbers {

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

/// What a typed number stood as, for a refusal: at most a dozen characters.
QString asTyped(const QString& sign, const QString& digits)
{
    return sign + (digits.size() > 12 ? digits.left(12) + QChar(0x2026) : digits);
}

} // namespace

QString withDigits(const QString& normalized)
{
    QString text = normalized;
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
    out.replace(quarterSecond, QStringLiteral("0.25 second"));
    out.replace(aSecond, QStringLiteral("over 1 second"));
    static const QRegularExpression minus(QStringLiteral(R"(\b(?:minus|negative)\s+(?=\d))"));
    static const QRegularExpression plus(QStringLiteral(R"(\bplus\s+(?=\d))"));
    out.replace(minus, QStringLiteral("-"));
    out.replace(plus, QStringLiteral("+"));
    return out;
}

QString shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

LoudnessReading loudness(const QString& normalized)
{
    const QString text = withDigits(normalized);
    static const QRegularExpression withUnit(
        QStringLiteral(R"((?<![\w.+-])([+-]?)\s*(\d+(?:\.\d+)?)\s*(?:lufs|lkfs|lu)\b)"));
    static const QRegularExpression afterTo(
        QStringLiteral(R"(\bto\s+([+-]?)(\d+(?:\.\d+)?)(?![\w.%])(?!\s*(?:db|x|%|s\b|sec|frame|min)))"));
    static const QRegularExpression signedNumber(QStringLiteral(R"((?:^|\s)([+-])(\d+(?:\.\d+)?)(?![\w.%]))"));
    QRegularExpressionMatch m = withUnit.match(text);
    if (!m.hasMatch() && (text.contains(QLatin1String("normaliz")) || text.contains(QLatin1String("loud"))))
        m = afterTo.match(text);
    if (!m.hasMatch())
        m = signedNumber.match(text);
    if (!m.hasMatch())
        return {};
    const QString sign = m.captured(1);
    const QString digits = m.captured(2);
    const QString range = QStringLiteral("loudness targets run from %1 to %2 LUFS; nothing was changed.")
                              .arg(shortNumber(kLowestLUFS), shortNumber(kHighestLUFS));
    const double magnitude = digits.toDouble();
    if (sign == QLatin1String("+") && magnitude > 0)
        return {std::nullopt, QStringLiteral("%1 LUFS is above full scale: %2").arg(asTyped(sign, digits), range)};
    const double target = -magnitude;
    if (!std::isfinite(target) || target < kLowestLUFS || target > kHighestLUFS)
        return {std::nullopt,
                QStringLiteral("%1 LUFS is out of range: %2").arg(asTyped(QStringLiteral("-"), digits), range)};
    return {target == 0 ? 0.0 : target, {}};
}

SpeedReading speed(const QString& normalized)
{
    const QString text = withDigits(normalized);
    static const QRegularExpression times(
        QStringLiteral(u"(?<![\\w.+-])(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*(?:x|\u00D7|times)(?!\\w)"));
    static const QRegularExpression percent(QStringLiteral(R"((?<![\w.+-])(\d+(?:\.\d+)?)\s*(?:%|percent\b))"));
    // "speed up by 50%" is half as fast again, "slow down by 25%" a quarter slower.
    static const QRegularExpression byPercent(QStringLiteral(R"(\bby\s+\d+(?:\.\d+)?\s*(?:%|percent\b))"));
    static const QRegularExpression faster(QStringLiteral(R"(\b(?:speed\s+up|faster|quicker)\b)"));
    static const QRegularExpression slower(QStringLiteral(R"(\b(?:slow\s+(?:it\s+)?down|slower)\b)"));
    // "speed to 2", "speed of 0.5": a bare number after the word is a speed.
    static const QRegularExpression bare(QStringLiteral(R"(\bspeed\s+(?:to|of|at)\s+(\d+(?:\.\d+)?|\.\d+)(?![\w.%]))"));
    std::optional<double> value;
    QString typed;
    if (const QRegularExpressionMatch m = times.match(text); m.hasMatch()) {
        value = m.captured(1).toDouble();
        typed = asTyped({}, m.captured(1)) + QChar(0x00D7);
    } else if (const QRegularExpressionMatch p = percent.match(text); p.hasMatch()) {
        const double share = p.captured(1).toDouble() / 100.0;
        const bool relative = byPercent.match(text).hasMatch();
        value = relative && faster.match(text).hasMatch() ? 1.0 + share
            : relative && slower.match(text).hasMatch()   ? 1.0 - share
                                                          : share;
        typed = QStringLiteral("%1\u00D7").arg(shortNumber(*value));
    } else if (const QRegularExpressionMatch b = bare.match(text); b.hasMatch()) {
        value = b.captured(1).toDouble();
        typed = asTyped({}, b.captured(1)) + QChar(0x00D7);
    } else {
        struct Named {
            const char* word;
            double speed;
        };
        static const Named kNamed[] = {{"quarter", 0.25}, {"half", 0.5},   {"double", 2.0}, {"triple", 3.0},
                                       {"quad", 4.0},     {"normal", 1.0}, {"slow", 0.5}};
        // Named speeds by the first that stands in the text: "slow motion at
        // quarter speed" is a quarter. "slow" alone is the last resort.
        qsizetype at = -1;
        for (const Named& n : kNamed) {
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QLatin1String(n.word)));
            const qsizetype found = text.indexOf(word);
            if (found < 0 || (QByteArrayView(n.word) == "slow" && value))
                continue;
            if (!value || found < at) {
                value = n.speed;
                at = found;
            }
        }
        if (!value)
            return {};
        return {value, {}};
    }
    if (!std::isfinite(*value) || *value < kSlowestSpeed || *value > kFastestSpeed)
        return {std::nullopt,
                QStringLiteral("%1 is outside the speeds a clip can play (%2\u00D7 to %3\u00D7); "
                               "nothing was changed.")
                    .arg(typed, shortNumber(kSlowestSpeed), shortNumber(kFastestSpeed))};
    return {value, {}};
}

} // namespace oryn::AICommandNumbers
