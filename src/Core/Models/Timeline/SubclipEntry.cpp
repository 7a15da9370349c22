#include "Core/Models/Timeline/SubclipEntry.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/RecordJson.h"

#include <algorithm>
#include <cmath>

namespace oryn {

QString SubclipEntry::durationLabel() const
{
    const double length = outPointSeconds - inPointSeconds;
    if (!std::isfinite(length))
        return QStringLiteral("—");
    constexpr double kBound = 1000.0 * 3600.0;
    const qint64 seconds = static_cast<qint64>(std::trunc(std::clamp(length, -kBound, kBound)));
    if (seconds < 60)
        return QString::number(seconds) + QLatin1Char('s');
    return Timecode::clockText(Timecode::unitFields(seconds), u"m:ss");
}

Json toJson(const SubclipEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, SubclipEntry& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
