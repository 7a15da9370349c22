#include "Core/Models/TimelapseSettings.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const TimelapseSettings& s)
{
    return JsonObjectWriter()
        .put("speedMultiplier", s.speedMultiplier)
        .put("deflickerEnabled", s.deflickerEnabled)
        .put("deflickerStrength", s.deflickerStrength)
        .put("motionBlurEnabled", s.motionBlurEnabled)
        .put("motionBlurAmount", s.motionBlurAmount)
        .put("stabilizationEnabled", s.stabilizationEnabled)
        .put("outputFPS", s.outputFPS)
        .put("preserveAudio", s.preserveAudio)
        .put("rampInSeconds", s.rampInSeconds)
        .put("rampOutSeconds", s.rampOutSeconds)
        .put("mode", s.mode)
        .take();
}

JsonStatus fromJson(const Json& j, TimelapseSettings& out)
{
    TimelapseSettings s;
    JsonObjectReader r(j);
    r.required("speedMultiplier", s.speedMultiplier)
        .required("deflickerEnabled", s.deflickerEnabled)
        .required("deflickerStrength", s.deflickerStrength)
        .required("motionBlurEnabled", s.motionBlurEnabled)
        .required("motionBlurAmount", s.motionBlurAmount)
        .required("stabilizationEnabled", s.stabilizationEnabled)
        .required("outputFPS", s.outputFPS)
        .required("preserveAudio", s.preserveAudio)
        .required("rampInSeconds", s.rampInSeconds)
        .required("rampOutSeconds", s.rampOutSeconds)
        .required("mode", s.mode);
    if (!r.ok())
        return r.status();
    out = s;
    return {};
}

} // namespace oryn
