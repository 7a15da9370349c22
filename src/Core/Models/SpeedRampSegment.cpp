/*
 * Writes a speed ramp segment as a JSON object and reads it back, without checking that the start
 * lies before the end.
 */
#include "Core/Models/SpeedRampSegment.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const SpeedRampSegment& s)
{
    return JsonObjectWriter()
        .put("startFraction", s.startFraction)
        .put("endFraction", s.endFraction)
        .put("speed", s.speed)
        .put("easing", s.easing)
        .take();
}

JsonStatus fromJson(const Json& j, SpeedRampSegment& out)
{
    SpeedRampSegment s;
    JsonObjectReader r(j);
    r.required("startFraction", s.startFraction)
        .required("endFraction", s.endFraction)
        .required("speed", s.speed)
        .required("easing", s.easing);
    // Returning here keeps the caller's segment as it was.
    if (!r.ok())
        return r.status();
    out = s;
    return {};
}

} // namespace oryn
