#include "AI/Learning/ORYNStyleDNA.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

size_t qHash(const ORYNFormatDistribution& v, size_t seed)
{
    return hashFields(seed, v.shortPct, v.midPct, v.longPct);
}

size_t qHash(const ORYNTitlePatterns& v, size_t seed)
{
    return hashFields(seed, v.questionPct, v.numberedPct, v.emotionalPct, v.avgWordCount, v.allCapsPct);
}

size_t qHash(const ORYNStyleDNA& v, size_t seed)
{
    return hashFields(seed, v.schemaVersion, v.channelId, v.channelName, v.channelHandle, v.niche, v.subscriberCount,
                      v.videoCount, v.analyzedVideoCount, v.analyzedAtISO, v.hookTargetSeconds, v.introStyle,
                      v.chapterDensityTarget, v.captionDensity, v.avgVideoDurationSeconds, v.formatDistribution,
                      v.uploadCadenceDays, v.titlePatterns, v.thumbnailStyle, v.avgViewsPerVideo, v.engagementRate,
                      v.growthTrajectory, v.nicheSaturation, v.pacingMultiplier, v.avgCutLengthSeconds, v.colorWarmth,
                      v.saturationBoost, v.contrastLevel, v.musicPresence, v.brollFrequency, v.subjectDensity,
                      v.titleCardFrequency, v.silenceRatio, v.loudnessTargetLUFS, v.perceptionConfidence);
}

Json toJson(const ORYNFormatDistribution& v)
{
    return JsonObjectWriter().put("shortPct", v.shortPct).put("midPct", v.midPct).put("longPct", v.longPct).take();
}

JsonStatus fromJson(const Json& j, ORYNFormatDistribution& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ORYNFormatDistribution& v) {
        r.required("shortPct", v.shortPct).required("midPct", v.midPct).required("longPct", v.longPct);
    });
}

Json toJson(const ORYNTitlePatterns& v)
{
    return JsonObjectWriter()
        .put("questionPct", v.questionPct)
        .put("numberedPct", v.numberedPct)
        .put("emotionalPct", v.emotionalPct)
        .put("avgWordCount", v.avgWordCount)
        .put("allCapsPct", v.allCapsPct)
        .take();
}

JsonStatus fromJson(const Json& j, ORYNTitlePatterns& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ORYNTitlePatterns& v) {
        r.required("questionPct", v.questionPct)
            .required("numberedPct", v.numberedPct)
            .required("emotionalPct", v.emotionalPct)
            .required("avgWordCount", v.avgWordCount)
            .required("allCapsPct", v.allCapsPct);
    });
}

Json toJson(const ORYNStyleDNA& v)
{
    return JsonObjectWriter()
        .put("schemaVersion", v.schemaVersion)
        .put("channelId", v.channelId)
        .put("channelName", v.channelName)
        .put("channelHandle", v.channelHandle)
        .put("niche", v.niche)
        .put("subscriberCount", v.subscriberCount)
        .put("videoCount", v.videoCount)
        .put("analyzedVideoCount", v.analyzedVideoCount)
        .put("analyzedAtISO", v.analyzedAtISO)
        .put("hookTargetSeconds", v.hookTargetSeconds)
        .put("introStyle", v.introStyle)
        .put("chapterDensityTarget", v.chapterDensityTarget)
        .put("captionDensity", v.captionDensity)
        .put("avgVideoDurationSeconds", v.avgVideoDurationSeconds)
        .put("formatDistribution", v.formatDistribution)
        .put("uploadCadenceDays", v.uploadCadenceDays)
        .put("titlePatterns", v.titlePatterns)
        .put("thumbnailStyle", v.thumbnailStyle)
        .put("avgViewsPerVideo", v.avgViewsPerVideo)
        .put("engagementRate", v.engagementRate)
        .put("growthTrajectory", v.growthTrajectory)
        .put("nicheSaturation", v.nicheSaturation)
        .put("pacingMultiplier", v.pacingMultiplier)
        .put("avgCutLengthSeconds", v.avgCutLengthSeconds)
        .put("colorWarmth", v.colorWarmth)
        .put("saturationBoost", v.saturationBoost)
        .put("contrastLevel", v.contrastLevel)
        .put("musicPresence", v.musicPresence)
        .put("brollFrequency", v.brollFrequency)
        .put("subjectDensity", v.subjectDensity)
        .put("titleCardFrequency", v.titleCardFrequency)
        .put("silenceRatio", v.silenceRatio)
        .put("loudnessTargetLUFS", v.loudnessTargetLUFS)
        .put("perceptionConfidence", v.perceptionConfidence)
        .take();
}

JsonStatus fromJson(const Json& j, ORYNStyleDNA& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, ORYNStyleDNA& v) {
        r.required("schemaVersion", v.schemaVersion)
            .optional("channelId", v.channelId)
            .required("channelName", v.channelName)
            .required("channelHandle", v.channelHandle)
            .required("niche", v.niche)
            .required("subscriberCount", v.subscriberCount)
            .required("videoCount", v.videoCount)
            .required("analyzedVideoCount", v.analyzedVideoCount)
            .required("analyzedAtISO", v.analyzedAtISO)
            .required("hookTargetSeconds", v.hookTargetSeconds)
            .required("introStyle", v.introStyle)
            .required("chapterDensityTarget", v.chapterDensityTarget)
            .required("captionDensity", v.captionDensity)
            .required("avgVideoDurationSeconds", v.avgVideoDurationSeconds)
            .required("formatDistribution", v.formatDistribution)
            .optional("uploadCadenceDays", v.uploadCadenceDays)
            .required("titlePatterns", v.titlePatterns)
            .required("thumbnailStyle", v.thumbnailStyle)
            .required("avgViewsPerVideo", v.avgViewsPerVideo)
            .required("engagementRate", v.engagementRate)
            .required("growthTrajectory", v.growthTrajectory)
            .required("nicheSaturation", v.nicheSaturation)
            .required("pacingMultiplier", v.pacingMultiplier)
            .required("avgCutLengthSeconds", v.avgCutLengthSeconds)
            .required("colorWarmth", v.colorWarmth)
            .required("saturationBoost", v.saturationBoost)
            .required("contrastLevel", v.contrastLevel)
            .required("musicPresence", v.musicPresence)
            .required("brollFrequency", v.brollFrequency)
            .required("subjectDensity", v.subjectDensity)
            .required("titleCardFrequency", v.titleCardFrequency)
            .required("silenceRatio", v.silenceRatio)
            .required("loudnessTargetLUFS", v.loudnessTargetLUFS)
            .required("perceptionConfidence", v.perceptionConfidence);
    });
}

} // namespace oryn
