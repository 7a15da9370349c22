/*
 * Hashes a multicam switch marker and converts it to and from JSON.
 */
#include "Core/Models/MulticamSwitchMarker.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const MulticamSwitchMarker& m, size_t seed)
{
    return hashFields(seed, m.id, m.frame, m.toAngleID, m.note);
}

Json toJson(const MulticamSwitchMarker& m)
{
    return JsonObjectWriter()
        .put("id", m.id)
        .put("frame", m.frame)
        .put("toAngleID", m.toAngleID)
        .put("note", m.note)
        .take();
}

JsonStatus fromJson(const Json& j, MulticamSwitchMarker& out)
{
    MulticamSwitchMarker m;
    JsonObjectReader r(j);
    // Only the note may be missing; a marker without its frame or target angle is refused, and out
    // keeps its old value.
    r.required("id", m.id).required("frame", m.frame).required("toAngleID", m.toAngleID).optional("note", m.note);
    if (!r.ok())
        return r.status();
    out = std::move(m);
    return {};
}

} // namespace oryn
