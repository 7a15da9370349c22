/*
 * Hashes a multicam clip group and converts it to and from JSON, its angles and switch markers
 * included.
 */
#include "Core/Models/MulticamClipGroup.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const MulticamClipGroup& g, size_t seed)
{
    return hashFields(seed, g.id, g.name, g.angles, g.activeAngleID, g.frameRate, g.durationFrames, g.switchMarkers);
}

Json toJson(const MulticamClipGroup& g)
{
    return JsonObjectWriter()
        .put("id", g.id)
        .put("name", g.name)
        .put("angles", g.angles)
        .put("activeAngleID", g.activeAngleID)
        .put("frameRate", g.frameRate)
        .put("durationFrames", g.durationFrames)
        .put("switchMarkers", g.switchMarkers)
        .take();
}

JsonStatus fromJson(const Json& j, MulticamClipGroup& out)
{
    MulticamClipGroup g;
    JsonObjectReader r(j);
    // A group need not have an active angle: activeAngleID is the one key here that may be
    // missing.
    r.required("id", g.id)
        .required("name", g.name)
        .required("angles", g.angles)
        .optional("activeAngleID", g.activeAngleID)
        .required("frameRate", g.frameRate)
        .required("durationFrames", g.durationFrames)
        .required("switchMarkers", g.switchMarkers);
    if (!r.ok())
        return r.status();
    // Reached only after the whole chain has succeeded, so out never holds a half-read group.
    out = std::move(g);
    return {};
}

} // namespace oryn
