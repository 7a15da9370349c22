/*
 * Hashes a volume keyframe and converts it to and from JSON, using the same four fields in all
 * three functions.
 */
#include "Core/Models/VolumeKeyframe.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const VolumeKeyframe& k, size_t seed)
{
    // Keyframes that compare equal must hash equally, so a field may be hashed only if equality
    // also looks at it.
    return hashFields(seed, k.id, k.frame, k.volume, k.curve);
}

Json toJson(const VolumeKeyframe& k)
{
    return JsonObjectWriter()
        .put("id", k.id)
        .put("frame", k.frame)
        .put("volume", k.volume)
        .put("curve", k.curve)
        .take();
}

JsonStatus fromJson(const Json& j, VolumeKeyframe& out)
{
    // Reading goes into a local keyframe, so out keeps its old value when a field is missing or
    // wrong.
    VolumeKeyframe k;
    JsonObjectReader r(j);
    r.required("id", k.id).required("frame", k.frame).required("volume", k.volume).required("curve", k.curve);
    if (!r.ok())
        return r.status();
    out = std::move(k);
    return {};
}

} // namespace oryn
