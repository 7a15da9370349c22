#include "Core/Store/Organization/QualityScoreBand.h"

#include "Core/Style/ZODColor.h"

#include <cmath>
#include <optional>

namespace oryn {

QualityScoreBand::Level QualityScoreBand::of(double score, double good, double fair)
{
    if (!std::isfinite(score))
        return Level::poor;
    if (score >= good)
        return Level::good;
    if (score >= fair)
        return Level::fair;
    return Level::poor;
}

QString QualityScoreBand::label(Level level)
{
    switch (level) {
    case Level::good: return QStringLiteral("Good");
    case Level::fair: return QStringLiteral("Fair");
    case Level::poor: break;
    }
    return QStringLiteral("Poor");
}

QColor QualityScoreBand::colour(Level level)
{
    switch (level) {
    case Level::good: return ZODColor::literal(0.2, 0.75, 0.35);
    case Level::fair: return ZODColor::literal(0.95, 0.72, 0.1);
    case Level::poor: break;
    }
    return ZODColor::literal(0.85, 0.25, 0.25);
}

std::optional<qint64> QualityScoreBand::wholePercent(double score)
{
    const double scaled = score * 100.0;
    if (!std::isfinite(scaled) || std::abs(scaled) >= 9.0e18)
        return std::nullopt;
    return qint64(std::trunc(scaled));
}

QString QualityScoreBand::percent(double score)
{
    const auto whole = wholePercent(score);
    return whole ? QString::number(*whole) : QStringLiteral("\u2014");
}

} // namespace oryn
