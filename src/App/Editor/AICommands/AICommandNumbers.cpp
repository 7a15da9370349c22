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

/// How a refusal names two values joined by `connector`: "or" offers a choice,
/// the others ("to", "and", "through", "-") a range.
QString twoValues(const QString& connector)
{
    return connector == QLatin1String("or") ? QStringLiteral("names two values") : QStringLiteral("is a range");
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
        QStringLiteral(R"((?<![\w.+-])([+-]?)\s*(\d+(?:\.\d+)?(?:e[+-]?\d+)?|\.\d+)\s*(?:lufs|lkfs|lu)\b)"));
    static const QRegularExpression afterTo(
        QStringLiteral(R"(\bto\s+([+-]?)(\d+(?:\.\d+)?(?:e[+-]?\d+)?)(?![\w.%])(?!\s*(?:db|x|%|s\b|sec|frame|min)))"));
    static const QRegularExpression signedNumber(
        QStringLiteral(R"((?:^|\s)([+-])(\d+(?:\.\d+)?(?:e[+-]?\d+)?)(?![\w.%]))"));
    // "between -14 and -16 lufs", "-14 to -16 lufs": two targets where one is asked.
    static const QRegularExpression rangeOfTargets(QStringLiteral(
        R"((?<![\w.])(?<!clip )(between\s+)?[+-]?\d+(?:\.\d+)?\s*(?:lufs|lkfs|lu)?\s*(to|and|through|or)\s*[+-]?\d+(?:\.\d+)?\s*(?:lufs|lkfs|lu)\b)"));
    if (const QRegularExpressionMatch r = rangeOfTargets.match(text);
        r.hasMatch() && (r.captured(2) != QLatin1String("and") || r.capturedStart(1) >= 0))
        return {std::nullopt,
                QStringLiteral("\u201C%1\u201D %2; name one loudness target; nothing was changed.")
                    .arg(r.captured().trimmed(), twoValues(r.captured(2)))};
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
    const QString outside = QStringLiteral("is outside the speeds a clip can play (%1\u00D7 to %2\u00D7); "
                                           "nothing was changed.")
                                .arg(shortNumber(kSlowestSpeed), shortNumber(kFastestSpeed));
    // "between 2x and 3x", "2x to 3x", "2-3x": two speeds where one is asked.
    static const QRegularExpression range(QStringLiteral(
        u"(?<![\\w.])(?<!clip )(between\\s+)?(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*(?:x|\u00D7|%)?\\s*(to|and|-|through|or)\\s*"
        u"(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*(?:x|\u00D7|%|times)(?!\\w)"));
    if (const QRegularExpressionMatch r = range.match(text);
        r.hasMatch() && (r.captured(3) != QLatin1String("and") || r.capturedStart(1) >= 0))
        return {std::nullopt,
                QStringLiteral("\u201C%1\u201D %2; name one speed, such as %3\u00D7; nothing was "
                               "changed.")
                    .arg(r.captured().trimmed(), twoValues(r.captured(3)), r.captured(2))};
    static const QRegularExpression times(
        QStringLiteral(u"(?<![\\w.])([+-]?)(\\d+(?:\\.\\d+)?(?:e[+-]?\\d+)?|\\.\\d+)\\s*(?:x|\u00D7|times)(?!\\w)"));
    static const QRegularExpression percent(
        QStringLiteral(R"((?<![\w.])([+-]?)(\d+(?:\.\d+)?(?:e[+-]?\d+)?)\s*(?:%|percent\b))"));
    // "speed up by 50%" is half as fast again, "slow down by 25%" a quarter slower.
    static const QRegularExpression byPercent(QStringLiteral(R"(\bby\s+\d+(?:\.\d+)?\s*(?:%|percent\b))"));
    static const QRegularExpression faster(QStringLiteral(R"(\b(?:speed\s+up|faster|quicker)\b)"));
    static const QRegularExpression slower(QStringLiteral(R"(\b(?:slow\s+(?:it\s+)?down|slower)\b)"));
    // "speed to 2", "speed of 0.5": a bare number after the word is a speed.
    static const QRegularExpression bare(
        QStringLiteral(R"(\bspeed\s+(?:to|of|at)\s+([+-]?)(\d+(?:\.\d+)?(?:e[+-]?\d+)?|\.\d+)(?![\w.%]))"));
    static const QRegularExpression twice(QStringLiteral(R"(\b(?:twice|two times)\s+(?:as\s+)?(?:fast|quick))"));
    std::optional<double> value;
    QString typed;
    if (const QRegularExpressionMatch m = times.match(text); m.hasMatch()) {
        value = m.captured(2).toDouble() * (m.captured(1) == QLatin1String("-") ? -1 : 1);
        typed = asTyped(m.captured(1), m.captured(2)) + QChar(0x00D7);
    } else if (const QRegularExpressionMatch p = percent.match(text); p.hasMatch()) {
        const double share = p.captured(2).toDouble() / 100.0 * (p.captured(1) == QLatin1String("-") ? -1 : 1);
        const bool relative = byPercent.match(text).hasMatch();
        value = relative && faster.match(text).hasMatch() ? 1.0 + share
            : relative && slower.match(text).hasMatch()   ? 1.0 - share
                                                          : share;
        typed = relative ? QStringLiteral("%1\u00D7").arg(shortNumber(*value))
                         : asTyped(p.captured(1), p.captured(2)) + QLatin1Char('%');
    } else if (const QRegularExpressionMatch b = bare.match(text); b.hasMatch()) {
        value = b.captured(2).toDouble() * (b.captured(1) == QLatin1String("-") ? -1 : 1);
        typed = asTyped(b.captured(1), b.captured(2)) + QChar(0x00D7);
    } else if (twice.match(text).hasMatch()) {
        value = 2.0;
    } else {
        // "negative half speed": a sign on a named speed is kept, and refused like any other.
        static const QRegularExpression signedNamed(
            QStringLiteral(R"(\b(?:minus|negative)\s+(?:quarter|half|double|triple|quad|normal|slow)\b)"));
        if (const QRegularExpressionMatch n = signedNamed.match(text); n.hasMatch())
            return {std::nullopt, QStringLiteral("\u201C%1\u201D %2").arg(n.captured(), outside)};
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
        return {std::nullopt, typed + QLatin1Char(' ') + outside};
    return {value, {}};
}

VolumeReading volume(const QString& normalized)
{
    const QString text = withDigits(normalized);
    static const QRegularExpression up(
        QStringLiteral(R"(\b(?:raise|increase|boost|turn(?:\s+\w+){0,3}\s+up|louder)\b)"));
    static const QRegularExpression down(
        QStringLiteral(R"(\b(?:lower|reduce|decrease|cut|turn(?:\s+\w+){0,3}\s+down|quieter|drop)\b)"));
    // "change the volume by -3 dB": a change with its sign, not a level.
    static const QRegularExpression by(QStringLiteral(R"(\bby\s+[+-]?(?:\d|\.\d))"));
    static const QRegularExpression range(QStringLiteral(
        R"((?<![\w.])(?<!clip )(between\s+)?[+-]?\d+(?:\.\d+)?\s*(?:db|decibels?|%)?\s*(to|and|through|or)\s*[+-]?\d+(?:\.\d+)?\s*(?:db|decibels?|%)(?!\w))"));
    static const QRegularExpression decibels(
        QStringLiteral(R"((?<![\w.])([+-]?)(\d+(?:\.\d+)?(?:e[+-]?\d+)?|\.\d+)\s*(?:db|decibels?)(?!\w))"));
    static const QRegularExpression percent(
        QStringLiteral(R"((?<![\w.])([+-]?)(\d+(?:\.\d+)?(?:e[+-]?\d+)?|\.\d+)\s*(?:%|percent\b))"));
    static const QRegularExpression bareNumber(QStringLiteral(R"((?<![\w.])[+-]?(?:\d+(?:\.\d+)?|\.\d+)(?![\w.]))"));
    const bool raise = up.match(text).hasMatch();
    const bool lower = down.match(text).hasMatch();
    VolumeReading reading;
    if (const QRegularExpressionMatch r = range.match(text);
        r.hasMatch() && (r.captured(2) != QLatin1String("and") || r.capturedStart(1) >= 0)) {
        reading.refusal = QStringLiteral("\u201C%1\u201D %2; name one amount, such as \u201Cby 3 dB\u201D; "
                                         "nothing was changed.")
                              .arg(r.captured().trimmed(), twoValues(r.captured(2)));
        return reading;
    }
    const QRegularExpressionMatch db = decibels.match(text);
    const QRegularExpressionMatch pc = db.hasMatch() ? QRegularExpressionMatch() : percent.match(text);
    if (!db.hasMatch() && !pc.hasMatch()) {
        if (bareNumber.match(text).hasMatch() || raise || lower)
            reading.refusal = QStringLiteral("Name the amount in dB, such as \u201Craise the volume by 3 dB\u201D or "
                                             "\u201Cset the volume to -6 dB\u201D; nothing was changed.");
        return reading;
    }
    const QRegularExpressionMatch& m = db.hasMatch() ? db : pc;
    const QString sign = m.captured(1);
    const double magnitude = m.captured(2).toDouble();
    reading.typed = asTyped(sign, m.captured(2)) + (db.hasMatch() ? QStringLiteral(" dB") : QStringLiteral("%"));
    if (!std::isfinite(magnitude)) {
        reading.refusal = QStringLiteral("%1 is not an amount; nothing was changed.").arg(reading.typed);
        return reading;
    }
    // "set the volume to -6 dB", "lower the volume to 50%": a level, whatever the verb says.
    static const QRegularExpression toLevel(QStringLiteral(R"(\bto\s+[+-]?(?:\d|\.\d))"));
    const bool level = toLevel.match(text).hasMatch() && !by.match(text).hasMatch();
    // The verb names the direction; a sign beside it ("raise by -3 dB", "lower by
    // minus 4 dB") is read as neither: only "raise by +3 dB" says one way twice.
    if ((raise || lower) && !sign.isEmpty() && !level && (sign == QLatin1String("-") || lower)) {
        reading.refusal = QStringLiteral("\u201C%1 by %2\u201D says both ways; name the amount without a sign; "
                                         "nothing was changed.")
                              .arg(raise ? QStringLiteral("raise") : QStringLiteral("lower"), reading.typed);
        return reading;
    }
    const double signedValue = sign == QLatin1String("-") ? -magnitude : magnitude;
    if (pc.hasMatch()) {
        // A share of the clip's level: "to 50%" is half the level, "by 50%" half as much again (or less).
        const double share = signedValue / 100.0;
        const double factor = level ? share : raise ? 1 + share : lower ? 1 - share : share;
        if (!(factor > 0)) {
            reading.refusal = QStringLiteral("%1 leaves no sound; to silence clips, mute them; nothing was changed.")
                                  .arg(reading.typed);
            return reading;
        }
        reading.decibels = 20.0 * std::log10(factor);
        reading.absolute = level || (!raise && !lower);
        return reading;
    }
    reading.decibels = level ? signedValue : raise ? magnitude : lower ? -magnitude : signedValue;
    reading.absolute = level || (!raise && !lower && !by.match(text).hasMatch());
    return reading;
}

CountReading copies(const QString& normalized)
{
    const QString text = withDigits(normalized);
    const QString range = QStringLiteral("a duplicate makes 1 to %1 copies; nothing was changed.").arg(kMostCopies);
    static const QRegularExpression words(QStringLiteral(R"(\b(once|twice|thrice)\b)"));
    static const QRegularExpression counted(QStringLiteral(
        R"((?<![\w.])(?<!clip )(?:([+-]?(?:\d+(?:\.\d+)?|\.\d+)(?:e[+-]?\d+)?)(\s*(?:to|or|and|through)\s*|-))?([+-]?(?:\d+(?:\.\d+)?|\.\d+)(?:e[+-]?\d+)?)\s*(times?|copies|copy)\b)"));
    if (const QRegularExpressionMatch m = counted.match(text); m.hasMatch()) {
        if (m.capturedStart(1) >= 0)
            return {std::nullopt,
                    QStringLiteral("\u201C%1\u201D %2; name one count: %3")
                        .arg(m.captured().trimmed(), twoValues(m.captured(2).trimmed()), range)};
        const double n = m.captured(3).toDouble();
        const QString typed = asTyped({}, m.captured(3)) + QLatin1Char(' ') + m.captured(4);
        if (!std::isfinite(n) || n != std::trunc(n))
            return {std::nullopt, QStringLiteral("%1 is not a whole number of copies: %2").arg(typed, range)};
        if (n < 1 || n > double(kMostCopies))
            return {std::nullopt, QStringLiteral("%1 is out of range: %2").arg(typed, range)};
        return {qint64(n), {}};
    }
    if (const QRegularExpressionMatch w = words.match(text); w.hasMatch())
        return {w.captured(1) == QLatin1String("once") ? 1 : w.captured(1) == QLatin1String("twice") ? 2 : 3, {}};
    return {};
}

bool namesSpeedFactor(const QString& normalized)
{
    static const QRegularExpression factor(
        QStringLiteral(u"(?<![\\w.])[+-]?(\\d+(?:\\.\\d+)?(?:e[+-]?\\d+)?|\\.\\d+)\\s*(?:x|\u00D7|times|%)(?!\\w)"));
    static const QRegularExpression pace(QStringLiteral(R"(\b(?:faster|slower|quicker)\b)"));
    static const QRegularExpression asFast(
        QStringLiteral(R"(\b(?:twice|half|\d+(?:\.\d+)?\s+times)\s+as\s+(?:fast|quick)\b)"));
    const QString text = withDigits(normalized);
    return (pace.match(text).hasMatch() && factor.match(text).hasMatch()) || asFast.match(text).hasMatch();
}

} // namespace oryn::AICommandNumbers
