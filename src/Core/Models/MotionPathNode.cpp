/*
 * Converts a motion path node to and from a JSON object, using the same seven keys on both sides
 * so that a written node can be read back.
 */
#include "Core/Models/MotionPathNode.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const MotionPathNode& n)
{
    return JsonObjectWriter()
        .put("id", n.id)
        .put("normalizedX", n.normalizedX)
        .put("normalizedY", n.normalizedY)
        .put("normalizedTime", n.normalizedTime)
        .put("easeIn", n.easeIn)
        .put("easeOut", n.easeOut)
        .put("speed", n.speed)
        .take();
}

JsonStatus fromJson(const Json& j, MotionPathNode& out)
{
    // Fields land in a local node first, so a failure halfway through leaves the caller's node as
    // it was.
    MotionPathNode n;
    JsonObjectReader r(j);
    r.required("id", n.id)
        .required("normalizedX", n.normalizedX)
        .required("normalizedY", n.normalizedY)
        .required("normalizedTime", n.normalizedTime)
        .required("easeIn", n.easeIn)
        .required("easeOut", n.easeOut)
        .required("speed", n.speed);
    if (!r.ok())
        return r.status();
    out = std::move(n);
    return {};
}

} // namespace oryn
