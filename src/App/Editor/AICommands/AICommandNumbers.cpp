#include "App/Editor/AICommands/AICommandNumbers.h"

#include "Platform/Foundation/SpelledNumbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace oryn::AICommandNumbers {

namespace {

/// What a typed number stood as, for a refusal: at most a dozen characters.
QString asTyped(const QString& sign, const QString& digits)
{
    return sign + (digits.size() > 12 ? digits.left(12) + QChar(0x2026) : digits);
}

} // namespace

QString withDigits(const QString& normalized)
{
    return SpelledNumbers::withDigits(normalized);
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
