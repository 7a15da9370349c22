/*
 * Writes a speed ramp point as a JSON object and reads it back under the same keys, each of them
 * required.
 */
#include "Core/Models/SpeedRampPoint.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const SpeedRampPoint& p)
{
    return JsonObjectWriter()
        .put("id", p.id)
        .put("normalizedTime", p.normalizedTime)
        .put("speedFactor", p.speedFactor)
        .put("easeIn", p.easeIn)
        .put("easeOut", p.easeOut)
        .take();
}

JsonStatus fromJson(const Json& j, SpeedRampPoint& out)
{
    SpeedRampPoint p;
    JsonObjectReader r(j);
    r.required("id", p.id)
        .required("normalizedTime", p.normalizedTime)
        .required("speedFactor", p.speedFactor)
        .required("easeIn", p.easeIn)
        .required("easeOut", p.easeOut);
    // The caller's point is replaced only after the whole chain has succeeded, never field by
    // field.
    if (!r.ok())
        return r.status();
    out = std::move(p);
    return {};
}

} // namespace oryn
