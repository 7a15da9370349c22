/*
 * Writes a spatial video configuration as a flat JSON object and reads it back, with each field
 * required. A new field has to be added to both key lists, or it is lost on the way through JSON.
 */
#include "Core/Models/SpatialVideoConfig.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const SpatialVideoConfig& c)
{
    return JsonObjectWriter()
        .put("format", c.format)
        .put("source", c.source)
        .put("baselineIPD", c.baselineIPD)
        .put("convergencePoint", c.convergencePoint)
        .put("depthStrength", c.depthStrength)
        .put("parallaxLimit", c.parallaxLimit)
        .put("colorMatch", c.colorMatch)
        .put("geometricCorrection", c.geometricCorrection)
        .put("cropOverscan", c.cropOverscan)
        .put("maxVideoBitrateMbps", c.maxVideoBitrateMbps)
        .take();
}

JsonStatus fromJson(const Json& j, SpatialVideoConfig& out)
{
    // Filled first and handed over only on success, so out never holds a mix of old and new
    // values.
    SpatialVideoConfig c;
    JsonObjectReader r(j);
    r.required("format", c.format)
        .required("source", c.source)
        .required("baselineIPD", c.baselineIPD)
        .required("convergencePoint", c.convergencePoint)
        .required("depthStrength", c.depthStrength)
        .required("parallaxLimit", c.parallaxLimit)
        .required("colorMatch", c.colorMatch)
        .required("geometricCorrection", c.geometricCorrection)
        .required("cropOverscan", c.cropOverscan)
        .required("maxVideoBitrateMbps", c.maxVideoBitrateMbps);
    // No range is checked here: a value of the right type is accepted as it stands.
    if (!r.ok())
        return r.status();
    out = c;
    return {};
}

} // namespace oryn
