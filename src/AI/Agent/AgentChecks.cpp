#include "AI/Agent/AgentChecks.h"

#include <algorithm>
#include <cmath>

namespace oryn::AgentChecks {

std::optional<QString> number(double value, double low, double high, const QString& label)
{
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
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(value, -limit, limit));
}

} // namespace oryn::AgentChecks
