#include "AI/VoiceClone/VoiceCloneConfig.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

Json toJson(const VoiceCloneConfig& c)
{
    return JsonObjectWriter()
        .put("speakerName", c.speakerName)
        .put("pitchAdjust", c.pitchAdjust)
        .put("rateAdjust", c.rateAdjust)
        .put("energyAdjust", c.energyAdjust)
        .put("useNaturalPauses", c.useNaturalPauses)
        .put("addBreathSounds", c.addBreathSounds)
        .put("outputLanguage", c.outputLanguage)
        .take();
}

JsonStatus fromJson(const Json& j, VoiceCloneConfig& out)
{
    VoiceCloneConfig c;
    JsonObjectReader r(j);
    r.required("speakerName", c.speakerName)
        .required("pitchAdjust", c.pitchAdjust)
        .required("rateAdjust", c.rateAdjust)
        .required("energyAdjust", c.energyAdjust)
        .required("useNaturalPauses", c.useNaturalPauses)
        .required("addBreathSounds", c.addBreathSounds)
        .required("outputLanguage", c.outputLanguage);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
