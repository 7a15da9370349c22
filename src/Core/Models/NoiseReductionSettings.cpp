/*
 * Converts noise reduction settings to and from a flat JSON object with one key per setting.
 */
#include "Core/Models/NoiseReductionSettings.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const NoiseReductionSettings& s)
{
    return JsonObjectWriter()
        .put("enabled", s.enabled)
        .put("mode", s.mode)
        .put("threshold", s.threshold)
        .put("reduction", s.reduction)
        .put("sensitivity", s.sensitivity)
        .put("lowBandEnabled", s.lowBandEnabled)
        .put("midBandEnabled", s.midBandEnabled)
        .put("highBandEnabled", s.highBandEnabled)
        .put("lowCutoff", s.lowCutoff)
        .put("highCutoff", s.highCutoff)
        .put("bypassed", s.bypassed)
        .take();
}

JsonStatus fromJson(const Json& j, NoiseReductionSettings& out)
{
    // Anything but an object, such as an array or null, is turned away here with a type mismatch
    // before the reader is built.
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    NoiseReductionSettings s;
    JsonObjectReader r(j);
    // No setting has a fallback: leaving out just bypassed fails the whole read and out stays
    // unchanged. A further key added as required would make settings saved without it unreadable.
    r.required("enabled", s.enabled)
        .required("mode", s.mode)
        .required("threshold", s.threshold)
        .required("reduction", s.reduction)
        .required("sensitivity", s.sensitivity)
        .required("lowBandEnabled", s.lowBandEnabled)
        .required("midBandEnabled", s.midBandEnabled)
        .required("highBandEnabled", s.highBandEnabled)
        .required("lowCutoff", s.lowCutoff)
        .required("highCutoff", s.highCutoff)
        .required("bypassed", s.bypassed);
    if (!r.ok())
        return r.status();
    out = std::move(s);
    return {};
}

} // namespace oryn
