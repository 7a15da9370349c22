/*
 * Formats the ends of an energy span as percentages and converts spans to and from JSON.
 */
#include "AI/Director/EnergyAllocation.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

// NaN and infinity show as "0%", because converting them to an integer is undefined behaviour.
QString percentLabel(double fraction)
{
    const double percent = std::isfinite(fraction) ? std::trunc(fraction * 100) : 0.0;
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

} // namespace

QString EnergyAllocation::startLabel() const
{
    return percentLabel(startPct);
}

QString EnergyAllocation::endLabel() const
{
    return percentLabel(endPct);
}

Json toJson(const EnergyAllocation& allocation)
{
    return RecordJson::write(allocation);
}

JsonStatus fromJson(const Json& j, EnergyAllocation& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
