/*
 * Carries one keyframe of a clip parameter to and from JSON, with every key required on reading.
 */
#include "Core/Models/ClipKeyframe.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const ClipKeyframe& k)
{
    return JsonObjectWriter()
        .put("id", k.id)
        .put("parameter", k.parameter)
        .put("frame", k.frame)
        .put("value", k.value)
        .put("interpolation", k.interpolation)
        .take();
}

JsonStatus fromJson(const Json& j, ClipKeyframe& out)
{
    // Read into a local first, so a keyframe with a missing or unreadable key leaves `out`
    // unchanged.
    ClipKeyframe k;
    JsonObjectReader r(j);
    r.required("id", k.id)
        .required("parameter", k.parameter)
        .required("frame", k.frame)
        .required("value", k.value)
        .required("interpolation", k.interpolation);
    if (!r.ok())
        return r.status();
    out = std::move(k);
    return {};
}

} // namespace oryn
