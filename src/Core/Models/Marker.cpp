/*
 * Formats a marker's frame as a timecode, hashes markers and converts them to and from JSON. The
 * timecode is worked out from the frame and the given rate on each call and is not stored.
 */
#include "Core/Models/Marker.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

#include <limits>

namespace oryn {

QString Marker::timecodeString(qint64 fps) const
{
    // Rates so large that an hour of frames would overflow are clamped to the
    // largest rate that still fits; such rates never occur in practice.
    constexpr qint64 kMaxRate = std::numeric_limits<qint64>::max() / 3600;
    // A rate of zero or below becomes 1, which keeps the divisions below from dividing by zero.
    const qint64 f = fps > 1 ? std::min(fps, kMaxRate) : 1;
    // At 30 fps, frame 109845 gives 109845 / 108000 = 1 hour, 1845 / 1800 = 1 minute, 45 / 30 = 1
    // second and 15 frames: "01:01:01:15". Hours do not wrap at 24.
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
    // Hash only fields that equality compares too, or equal markers could get different hashes.
    return hashFields(seed, m.id, m.frame, m.targetClipId, m.name, m.color, m.note, m.kind, m.chapterTitle);
}

Json toJson(const Marker& m)
{
    return JsonObjectWriter()
        .put("id", m.id)
        .put("frame", m.frame)
        .put("targetClipId", m.targetClipId)
        .put("name", m.name)
        .put("color", m.color)
        .put("note", m.note)
        .put("kind", m.kind)
        .put("chapterTitle", m.chapterTitle)
        .take();
}

JsonStatus fromJson(const Json& j, Marker& out)
{
    Marker m;
    JsonObjectReader r(j);
    // Only id, frame, name and color must be present.
    r.required("id", m.id)
        .required("frame", m.frame)
        .optional("targetClipId", m.targetClipId)
        .required("name", m.name)
        .required("color", m.color)
        .optional("note", m.note)
        .optional("kind", m.kind)
        .optional("chapterTitle", m.chapterTitle);
    if (!r.ok())
        return r.status();
    out = std::move(m);
    return {};
}

} // namespace oryn
