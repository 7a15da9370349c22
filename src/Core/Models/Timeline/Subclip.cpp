#include "Core/Models/Timeline/Subclip.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString Subclip::timecode(qint64 frame, double fps)
{
    qint64 rate = 1;
    if (std::isfinite(fps) && fps >= 1)
        rate = fps >= 1e9 ? qint64(1e9) : static_cast<qint64>(fps);
    const qint64 seconds = frame / rate;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(seconds / 60) + QLatin1Char(':') + two(seconds % 60) + QLatin1Char(':') + two(frame % rate);
}

Json toJson(const Subclip& subclip)
{
    return RecordJson::write(subclip);
}

JsonStatus fromJson(const Json& j, Subclip& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
