#include "Core/Models/Timeline/Subclip.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

QString Subclip::timecode(qint64 frame, double fps)
{
    return Timecode::readout(frame, fps, u"mm:ss:ff");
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
