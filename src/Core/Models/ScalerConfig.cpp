/*
 * Writes a scaler configuration as a flat JSON object and reads it back under the same keys. The
 * two key lists must stay in step: a key renamed on one side only would stop written data from
 * being read again.
 */
#include "Core/Models/ScalerConfig.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const ScalerConfig& c)
{
    return JsonObjectWriter()
        .put("conformMode", c.conformMode)
        .put("scale", c.scale)
        .put("posX", c.posX)
        .put("posY", c.posY)
        .put("rotation", c.rotation)
        .put("paddingStyle", c.paddingStyle)
        .put("paddingColor", c.paddingColor)
        .put("maintainAspect", c.maintainAspect)
        .put("targetWidth", c.targetWidth)
        .put("targetHeight", c.targetHeight)
        .put("cropLeft", c.cropLeft)
        .put("cropRight", c.cropRight)
        .put("cropTop", c.cropTop)
        .put("cropBottom", c.cropBottom)
        .take();
}

JsonStatus fromJson(const Json& j, ScalerConfig& out)
{
    // Values are read into a local copy, so a failed read leaves the caller's configuration as it
    // was.
    ScalerConfig c;
    JsonObjectReader r(j);
    r.required("conformMode", c.conformMode)
        .required("scale", c.scale)
        .required("posX", c.posX)
        .required("posY", c.posY)
        .required("rotation", c.rotation)
        .required("paddingStyle", c.paddingStyle)
        .required("paddingColor", c.paddingColor)
        .required("maintainAspect", c.maintainAspect)
        .required("targetWidth", c.targetWidth)
        .required("targetHeight", c.targetHeight)
        .required("cropLeft", c.cropLeft)
        .required("cropRight", c.cropRight)
        .required("cropTop", c.cropTop)
        .required("cropBottom", c.cropBottom);
    // The chained reads are judged together here, before anything reaches the caller.
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
