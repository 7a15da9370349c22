#include "Core/Models/Timeline/Marker.h"

#include "Core/Models/ModelHash.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <limits>

namespace oryn {

QString Marker::timecodeString(double fps) const
{
    return Timecode::readout(frame, fps);
}

size_t qHash(const Marker& m, size_t seed)
{
    return hashFields(seed, m.id, m.frame, m.targetClipId, m.name, m.color, m.note, m.kind, m.chapterTitle);
}

constexpr auto recordFields(std::type_identity<Marker>)
{
    return std::tuple{field("id", &Marker::id),
                      field("frame", &Marker::frame),
                      field("targetClipId", &Marker::targetClipId),
                      field("name", &Marker::name),
                      field("color", &Marker::color),
                      field("note", &Marker::note),
                      field("kind", &Marker::kind),
                      field("chapterTitle", &Marker::chapterTitle)};
}

Json toJson(const Marker& m)
{
    return RecordJson::write(m);
}

JsonStatus fromJson(const Json& j, Marker& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
