/*
 * Hashes a clip's editing constraints and carries them to and from JSON, with each function
 * listing the same five members by hand.
 */
#include "Core/Models/ClipConstraints.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const ClipConstraints& c, size_t seed)
{
    return hashFields(seed, c.locked, c.preserveSync, c.protectedRegion, c.minDurationFrames, c.maxDurationFrames);
}

Json toJson(const ClipConstraints& c)
{
    return JsonObjectWriter()
        .put("locked", c.locked)
        .put("preserveSync", c.preserveSync)
        .put("protectedRegion", c.protectedRegion)
        .put("minDurationFrames", c.minDurationFrames)
        .put("maxDurationFrames", c.maxDurationFrames)
        .take();
}

JsonStatus fromJson(const Json& j, ClipConstraints& out)
{
    ClipConstraints c;
    JsonObjectReader r(j);
    // The three flags must be present, while either duration limit may be left out, so a clip can
    // have a minimum without a maximum.
    r.required("locked", c.locked)
        .required("preserveSync", c.preserveSync)
        .required("protectedRegion", c.protectedRegion)
        .optional("minDurationFrames", c.minDurationFrames)
        .optional("maxDurationFrames", c.maxDurationFrames);
    if (!r.ok())
        return r.status();
    // Reached only when the whole chain succeeded; on an error `out` keeps its old value.
    out = std::move(c);
    return {};
}

} // namespace oryn
