#include "App/Editor/AICommands/AICommandGrammar.h"

#include "AI/Agent/TypedDuration.h"

#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "Core/Models/Timecode.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace oryn::AICommandGrammar {

using namespace AICommandGrammarSupport;

namespace {

/// The longest duration a command may name: far beyond any timeline.
constexpr double kLongestSeconds = 7.0 * 24 * 3600;

/// A plain decimal number ("12", "1.5", "-3"); no exponents, no infinities.
std::optional<double> readDecimal(const QString& word)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!decimal.match(word).hasMatch())
        return std::nullopt;
    return word.toDouble();
}

} // namespace

std::optional<double> speedFromText(const AICommandText& text)
{
    return AICommandNumbers::speed(text.normalized).speed;
}

QString speedText(double speed)
{
    QString s = QString::number(speed, 'g', 6);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

std::optional<qint64> goToFrame(const QString& normalized, double fps)
{
    const std::optional<TypedDuration> typed = TypedDuration::find(normalized, fps);
    if (!typed || !typed->refusal.isEmpty() || typed->isNegative())
        return std::nullopt;
    const std::optional<qint64> frame = typed->framesAt(fps);
    if (!frame || *frame > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return frame;
}

std::optional<double> extractSeconds(const QString& text, std::optional<double> fps)
{
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    const auto bounded = [](double seconds) -> std::optional<double> {
        if (!std::isfinite(seconds) || std::abs(seconds) > kLongestSeconds)
            return std::nullopt;
        return seconds;
    };
    for (const QString& word : words) {
        if (!word.contains(QLatin1Char(':')))
            continue;
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        const double minutes = readDecimal(word.left(colon)).value_or(0);
        const double seconds = readDecimal(word.mid(colon + 1)).value_or(0);
        return bounded(minutes * 60 + seconds);
    }
    const double perSecond = fps ? std::max(1.0, *fps) : 30.0;
    double total = 0;
    bool found = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (const std::optional<double> v = readDecimal(word)) {
            const QString next = i + 1 < words.size() ? words.at(i + 1) : QString();
            if (next.startsWith(QLatin1String("min"))) {
                total += *v * 60;
                found = true;
            } else if (next.startsWith(QLatin1String("sec")) || next == QLatin1String("s")) {
                total += *v;
                found = true;
            } else if (next.startsWith(QLatin1String("frame"))) {
                total += *v / perSecond;
                found = true;
            }
        }
        if (word.endsWith(QLatin1Char('s'))) {
            if (const std::optional<double> v = readDecimal(word.chopped(1))) {
                total += *v;
                found = true;
                continue;
            }
        }
        if (word.endsWith(QLatin1Char('m'))) {
            if (const std::optional<double> v = readDecimal(word.chopped(1))) {
                total += *v * 60;
                found = true;
            }
        }
    }
    if (!found)
        return std::nullopt;
    return bounded(total);
}

} // namespace oryn::AICommandGrammar
