#include "Platform/Foundation/ReferenceDate.h"

#include "Platform/Foundation/Checked.h"

#include <cmath>
#include <limits>

namespace oryn {

double secondsSinceReferenceDate(const QDateTime& date)
{
    if (!date.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    const qint64 msecs = date.toMSecsSinceEpoch();
    // Whole milliseconds first, so the only rounding is the final division.
    if (const auto offset = checkedSub(msecs, kReferenceDateMSecsSinceEpoch))
        return static_cast<double>(*offset) / 1000.0;
    return (static_cast<double>(msecs) - static_cast<double>(kReferenceDateMSecsSinceEpoch)) / 1000.0;
}

std::optional<QDateTime> dateFromSecondsSinceReferenceDate(double seconds)
{
    const auto offset = exactInt64(std::round(seconds * 1000.0));
    if (!offset)
        return std::nullopt;
    const auto msecs = checkedAdd(*offset, kReferenceDateMSecsSinceEpoch);
    if (!msecs)
        return std::nullopt;
    QDateTime date = QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace oryn
