#include "Core/Learning/LearningThresholds.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const LearningThresholds& t, size_t seed)
{
    return hashFields(seed, t.audioDenoiseFloorDB, t.loudnessTargetDB, t.silenceDBThreshold, t.speechDuckLevelDB,
                      t.pacingTargetMultiplier, t.cutsPerMinute, t.minClipLengthSecs, t.hookDurationSecs,
                      t.exposureBoostMax, t.saturationBoostMax, t.skinToneDampening, t.contrastUnderMotion,
                      t.colorWarmthBias, t.brollCoverageRatio, t.titleCardFrequency, t.musicPresenceTarget,
                      t.highlightMinConfidence, t.preferredTransition, t.captionStyle);
}

Json toJson(const LearningThresholds& t)
{
    return JsonObjectWriter()
        .put("audioDenoiseFloorDB", t.audioDenoiseFloorDB)
        .put("loudnessTargetDB", t.loudnessTargetDB)
        .put("silenceDBThreshold", t.silenceDBThreshold)
        .put("speechDuckLevelDB", t.speechDuckLevelDB)
        .put("pacingTargetMultiplier", t.pacingTargetMultiplier)
        .put("cutsPerMinute", t.cutsPerMinute)
        .put("minClipLengthSecs", t.minClipLengthSecs)
        .put("hookDurationSecs", t.hookDurationSecs)
        .put("exposureBoostMax", t.exposureBoostMax)
        .put("saturationBoostMax", t.saturationBoostMax)
        .put("skinToneDampening", t.skinToneDampening)
        .put("contrastUnderMotion", t.contrastUnderMotion)
        .put("colorWarmthBias", t.colorWarmthBias)
        .put("brollCoverageRatio", t.brollCoverageRatio)
        .put("titleCardFrequency", t.titleCardFrequency)
        .put("musicPresenceTarget", t.musicPresenceTarget)
        .put("highlightMinConfidence", t.highlightMinConfidence)
        .put("preferredTransition", t.preferredTransition)
        .put("captionStyle", t.captionStyle)
        .take();
}

JsonStatus fromJson(const Json& j, LearningThresholds& out)
{
    LearningThresholds t;
    JsonObjectReader reader(j);
    reader.required("audioDenoiseFloorDB", t.audioDenoiseFloorDB)
        .required("loudnessTargetDB", t.loudnessTargetDB)
        .required("silenceDBThreshold", t.silenceDBThreshold)
        .required("speechDuckLevelDB", t.speechDuckLevelDB)
        .required("pacingTargetMultiplier", t.pacingTargetMultiplier)
        .required("cutsPerMinute", t.cutsPerMinute)
        .required("minClipLengthSecs", t.minClipLengthSecs)
        .required("hookDurationSecs", t.hookDurationSecs)
        .required("exposureBoostMax", t.exposureBoostMax)
        .required("saturationBoostMax", t.saturationBoostMax)
        .required("skinToneDampening", t.skinToneDampening)
        .required("contrastUnderMotion", t.contrastUnderMotion)
        .required("colorWarmthBias", t.colorWarmthBias)
        .required("brollCoverageRatio", t.brollCoverageRatio)
        .required("titleCardFrequency", t.titleCardFrequency)
        .required("musicPresenceTarget", t.musicPresenceTarget)
        .required("highlightMinConfidence", t.highlightMinConfidence)
        .required("preferredTransition", t.preferredTransition)
        .required("captionStyle", t.captionStyle);
    if (!reader.ok())
        return reader.status();
    out = std::move(t);
    return {};
}

} // namespace oryn
