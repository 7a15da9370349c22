/*
 * Checks numeric arguments and turns numbers into text for messages. The two range checks return
 * nothing when the value passes and a complete sentence when it does not, so a caller can show the
 * result as it stands. The conversions have no failure result: they map values that are not
 * finite, or are very large, to something printable.
 */
#include "AI/Agent/AgentChecks.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oryn::AgentChecks {

std::optional<QString> number(double value, double low, double high, const QString& label)
{
    // NaN would fail the comparisons anyway; the finite test matters when a bound is itself
    // infinite, since infinity would then pass.
    if (std::isfinite(value) && value >= low && value <= high)
        return std::nullopt;
    return label + QStringLiteral(" must be a number from ") + QString::number(low) + QStringLiteral(" to ")
        + QString::number(high) + QStringLiteral(".");
}

std::optional<QString> count(qint64 value, qint64 low, qint64 high, const QString& label)
{
    if (value >= low && value <= high)
        return std::nullopt;
    return label + QStringLiteral(" must be from ") + QString::number(low) + QStringLiteral(" to ")
        + QString::number(high) + QStringLiteral(".");
}

qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // Just inside the signed 64-bit limit of about 9.22e18, so the cast after the clamp is always
    // defined: 1e19 gives 9000000000000000000.
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(value, -limit, limit));
}

QString fixed(double value, int decimals)
{
    // The C library's rounding, which QString::asprintf does not follow.
    char text[64];
    // The clamp keeps the whole part to 31 digits, which leaves room in the buffer for a sign, the
    // point and up to 30 decimals.
    std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(value) ? std::clamp(value, -1e30, 1e30) : 0.0);
    return QString::fromLatin1(text);
}

QString decimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 3 prints as "3" and becomes "3.0", while "0.7" and "1e+16" already read as decimals and stay
    // as they are.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace oryn::AgentChecks
