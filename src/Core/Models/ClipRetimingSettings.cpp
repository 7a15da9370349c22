/*
 * Carries a clip's retiming settings to and from JSON, with the writer and the reader each listing
 * the same eight keys.
 */
#include "Core/Models/ClipRetimingSettings.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const ClipRetimingSettings& s)
{
    return JsonObjectWriter()
        .put("speed", s.speed)
        .put("reversed", s.reversed)
        .put("quality", s.quality)
        .put("freezeAtEnd", s.freezeAtEnd)
        .put("freezeDurationFrames", s.freezeDurationFrames)
        .put("preservePitch", s.preservePitch)
        .put("rampInFrames", s.rampInFrames)
        .put("rampOutFrames", s.rampOutFrames)
        .take();
}

JsonStatus fromJson(const Json& j, ClipRetimingSettings& out)
{
    ClipRetimingSettings s;
    JsonObjectReader r(j);
    // All eight keys are required, with no fallback for settings that lack one. Values are not
    // range-checked here, so a speed of 0 or a negative ramp length is passed on.
    r.required("speed", s.speed)
        .required("reversed", s.reversed)
        .required("quality", s.quality)
        .required("freezeAtEnd", s.freezeAtEnd)
        .required("freezeDurationFrames", s.freezeDurationFrames)
        .required("preservePitch", s.preservePitch)
        .required("rampInFrames", s.rampInFrames)
        .required("rampOutFrames", s.rampOutFrames);
    if (!r.ok())
        return r.status();
    // Assigned only after the check, so a failed read leaves `out` untouched.
    out = s;
    return {};
}

} // namespace oryn
