#include "Core/Models/Timeline/Marker.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <limits>

namespace oryn {

QString Marker::timecodeString(qint64 fps) const
{
    // Rates so large that an hour of frames would overflow are clamped to the
    // largest rate that still fits; such rates never occur in practice.
    constexpr qint64 kMaxRate = std::numeric_limits<qint64>::max() / 3600;
    const qint64 f = fps > 1 ? std::min(fps, kMaxRate) : 1;
    const qint64 hours = frame / (3600 * f);
    const qint64 minutes = (frame % (3600 * f)) / (60 * f);
    const qint64 seconds = (frame % (60 * f)) / f;
    const qint64 frames = frame % f;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", static_cast<long long>(hours),
                             static_cast<long long>(minutes), static_cast<long long>(seconds),
                             static_cast<long long>(frames));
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
