/*
 * Hashes a caption lane's settings and converts them to and from JSON. Reading is strict about the
 * lane's layer index and lenient about the rest.
 */
#include "Core/Models/CaptionLane.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const CaptionLane& l, size_t seed)
{
    return hashFields(seed, l.layerIndex, l.role, l.language, rawValue(l.format), l.isEnabled, l.burnIn);
}

Json toJson(const CaptionLane& l)
{
    return JsonObjectWriter()
        .put("layerIndex", l.layerIndex)
        .put("role", l.role)
        .put("language", l.language)
        .put("format", l.format)
        .put("isEnabled", l.isEnabled)
        .put("burnIn", l.burnIn)
        .take();
}

JsonStatus fromJson(const Json& j, CaptionLane& out)
{
    CaptionLane l;
    JsonObjectReader r(j);
    r.required("layerIndex", l.layerIndex);
    // This is the only status check, so it must come before the tolerant reads: their outcome does
    // not decide whether the lane loads.
    if (!r.ok())
        return r.status();
    // A fresh lane supplies the fallback values, which keeps them in step with the struct's own
    // initialisers.
    const CaptionLane defaults;
    r.tolerant("role", l.role, defaults.role);
    r.tolerant("language", l.language, defaults.language);
    r.tolerant("format", l.format, defaults.format);
    r.tolerant("isEnabled", l.isEnabled, defaults.isEnabled);
    r.tolerant("burnIn", l.burnIn, defaults.burnIn);
    out = std::move(l);
    return {};
}

} // namespace oryn
