#include "Core/Store/Organization/Scene.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString Scene::durationFormatted() const
{
    const double length = endTime - startTime;
    if (!std::isfinite(length) || std::abs(length) >= 9.0e15)
        return QStringLiteral("\u2014");
    const qint64 s = qint64(std::trunc(length));
    if (s < 60)
        return QStringLiteral("%1s").arg(s);
    return Timecode::clockText(Timecode::unitFields(s), u"m'm 's's'");
}

Json toJson(const Scene& scene)
{
    return RecordJson::write(scene);
}

JsonStatus fromJson(const Json& j, Scene& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
