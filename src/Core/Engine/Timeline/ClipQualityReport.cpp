/*
 * Sums a clip's measurements up as one score and a symbol, and passes JSON both ways through the
 * record's field list.
 */
#include "Core/Engine/Timeline/ClipQualityReport.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

double ClipQualityReport::score() const
{
    const double exposureTerm = exposure == ExposureFlag::normal ? 1.0 : 0.45;
    // An under-exposed clip with sharpness 0.9 and stability 0.6 scores (0.9 + 0.6 + 0.45) / 3 =
    // 0.65, the middle badge.
    return (sharpness + stability + exposureTerm) / 3.0;
}

QString ClipQualityReport::badge() const
{
    const double s = score();
    if (s >= 0.75)
        return QStringLiteral("checkmark.circle.fill");
    if (s >= 0.45)
        return QStringLiteral("exclamationmark.circle.fill");
    return QStringLiteral("xmark.circle.fill");
}

Json toJson(const ClipQualityReport& report)
{
    return RecordJson::write(report);
}

JsonStatus fromJson(const Json& j, ClipQualityReport& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
