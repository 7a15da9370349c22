/*
 * Hashes a transform and maps it to and from a flat JSON object of twenty-three keys. The hash,
 * the writer and the reader each list the members by hand, so a new member has to be added to all
 * three.
 */
#include "Core/Models/Transform.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const Transform& t, size_t seed)
{
    // Each call's result seeds the next, so the groups of 11, 4 and 8 members all reach the final
    // value; passing the original seed again would discard the earlier groups. A hashed member
    // must also count in equality, or equal transforms could hash differently.
    seed = hashFields(seed, t.positionX, t.positionY, t.scale, t.rotation, t.anchorX, t.anchorY, t.cropLeft,
                      t.cropRight, t.cropTop, t.cropBottom, t.opacity);
    seed = hashFields(seed, t.blendMode, t.flipHorizontal, t.flipVertical, t.cornerPinEnabled);
    return hashFields(seed, t.cornerTLX, t.cornerTLY, t.cornerTRX, t.cornerTRY, t.cornerBLX, t.cornerBLY, t.cornerBRX,
                      t.cornerBRY);
}

Json toJson(const Transform& t)
{
    // The corner values are written even while cornerPinEnabled is false, so switching the pin off
    // does not lose them on a save.
    return JsonObjectWriter()
        .put("positionX", t.positionX)
        .put("positionY", t.positionY)
        .put("scale", t.scale)
        .put("rotation", t.rotation)
        .put("anchorX", t.anchorX)
        .put("anchorY", t.anchorY)
        .put("cropLeft", t.cropLeft)
        .put("cropRight", t.cropRight)
        .put("cropTop", t.cropTop)
        .put("cropBottom", t.cropBottom)
        .put("opacity", t.opacity)
        .put("blendMode", t.blendMode)
        .put("flipHorizontal", t.flipHorizontal)
        .put("flipVertical", t.flipVertical)
        .put("cornerPinEnabled", t.cornerPinEnabled)
        .put("cornerTLX", t.cornerTLX)
        .put("cornerTLY", t.cornerTLY)
        .put("cornerTRX", t.cornerTRX)
        .put("cornerTRY", t.cornerTRY)
        .put("cornerBLX", t.cornerBLX)
        .put("cornerBLY", t.cornerBLY)
        .put("cornerBRX", t.cornerBRX)
        .put("cornerBRY", t.cornerBRY)
        .take();
}

JsonStatus fromJson(const Json& j, Transform& out)
{
    // Reading goes into a local, so the caller's transform keeps its old value if any key fails.
    Transform t;
    JsonObjectReader r(j);
    // Every key is required, so an object lacking even one, such as a corner of an unused pin, is
    // rejected rather than filled with defaults.
    r.required("positionX", t.positionX)
        .required("positionY", t.positionY)
        .required("scale", t.scale)
        .required("rotation", t.rotation)
        .required("anchorX", t.anchorX)
        .required("anchorY", t.anchorY)
        .required("cropLeft", t.cropLeft)
        .required("cropRight", t.cropRight)
        .required("cropTop", t.cropTop)
        .required("cropBottom", t.cropBottom)
        .required("opacity", t.opacity)
        .required("blendMode", t.blendMode)
        .required("flipHorizontal", t.flipHorizontal)
        .required("flipVertical", t.flipVertical)
        .required("cornerPinEnabled", t.cornerPinEnabled)
        .required("cornerTLX", t.cornerTLX)
        .required("cornerTLY", t.cornerTLY)
        .required("cornerTRX", t.cornerTRX)
        .required("cornerTRY", t.cornerTRY)
        .required("cornerBLX", t.cornerBLX)
        .required("cornerBLY", t.cornerBLY)
        .required("cornerBRX", t.cornerBRX)
        .required("cornerBRY", t.cornerBRY);
    if (!r.ok())
        return r.status();
    // Reached only after the whole chain has succeeded, which makes the update all or nothing.
    out = std::move(t);
    return {};
}

} // namespace oryn
