#include "Core/Models/AI/PerceptionRecords.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

size_t qHash(const SpeakerSegment& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.confidence, v.clipID);
}

size_t qHash(const PerceptionSpeaker& v, size_t seed)
{
    return hashFields(seed, v.id, v.label, v.confidence, v.segments, v.gender, v.avgPitchHz);
}

size_t qHash(const PerceptionSubject& v, size_t seed)
{
    return hashFields(seed, v.id, v.label, v.startFrame, v.endFrame, v.confidence, v.normalizedCenterX,
                      v.normalizedCenterY, v.trackID);
}

size_t qHash(const PerceptionSubjectTrack& v, size_t seed)
{
    return hashFields(seed, v.id, v.label, v.kind, v.firstSeenFrame, v.lastSeenFrame, v.subjectIDs,
                      v.aggregateConfidence);
}

size_t qHash(const PerceptionBeat& v, size_t seed)
{
    return hashFields(seed, v.id, v.frame, v.kind, v.strength);
}

size_t qHash(const PerceptionQualitySummary& v, size_t seed)
{
    return hashFields(seed, v.pacingScore, v.audioScore, v.colorScore, v.framingScore, v.missingSignals);
}

size_t qHash(const PerceptionTensionScore& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.tension, v.pacing, v.mood);
}

size_t qHash(const PerceptionTensionCurve& v, size_t seed)
{
    return hashFields(seed, v.scores);
}

Json toJson(const SpeakerSegment& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("startFrame", v.startFrame)
        .put("endFrame", v.endFrame)
        .put("confidence", v.confidence)
        .put("clipID", v.clipID)
        .take();
}

JsonStatus fromJson(const Json& j, SpeakerSegment& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, SpeakerSegment& v) {
        r.required("id", v.id)
            .required("startFrame", v.startFrame)
            .required("endFrame", v.endFrame)
            .required("confidence", v.confidence)
            .optional("clipID", v.clipID);
    });
}

Json toJson(const PerceptionSpeaker& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("label", v.label)
        .put("confidence", v.confidence)
        .put("segments", v.segments)
        .put("gender", v.gender)
        .put("avgPitchHz", v.avgPitchHz)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionSpeaker& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionSpeaker& v) {
        r.required("id", v.id)
            .required("label", v.label)
            .required("confidence", v.confidence)
            .required("segments", v.segments)
            .optional("gender", v.gender)
            .optional("avgPitchHz", v.avgPitchHz);
    });
}

Json toJson(const PerceptionSubject& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("label", v.label)
        .put("startFrame", v.startFrame)
        .put("endFrame", v.endFrame)
        .put("confidence", v.confidence)
        .put("normalizedCenterX", v.normalizedCenterX)
        .put("normalizedCenterY", v.normalizedCenterY)
        .put("trackID", v.trackID)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionSubject& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionSubject& v) {
        r.required("id", v.id)
            .required("label", v.label)
            .required("startFrame", v.startFrame)
            .required("endFrame", v.endFrame)
            .required("confidence", v.confidence)
            .required("normalizedCenterX", v.normalizedCenterX)
            .required("normalizedCenterY", v.normalizedCenterY)
            .optional("trackID", v.trackID);
    });
}

Json toJson(const PerceptionSubjectTrack& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("label", v.label)
        .put("kind", v.kind)
        .put("firstSeenFrame", v.firstSeenFrame)
        .put("lastSeenFrame", v.lastSeenFrame)
        .put("subjectIDs", v.subjectIDs)
        .put("aggregateConfidence", v.aggregateConfidence)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionSubjectTrack& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionSubjectTrack& v) {
        r.required("id", v.id)
            .required("label", v.label)
            .required("kind", v.kind)
            .required("firstSeenFrame", v.firstSeenFrame)
            .required("lastSeenFrame", v.lastSeenFrame)
            .required("subjectIDs", v.subjectIDs)
            .required("aggregateConfidence", v.aggregateConfidence);
    });
}

Json toJson(const PerceptionBeat& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("frame", v.frame)
        .put("kind", v.kind)
        .put("strength", v.strength)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionBeat& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionBeat& v) {
        r.required("id", v.id).required("frame", v.frame).required("kind", v.kind).required("strength", v.strength);
    });
}

Json toJson(const PerceptionQualitySummary& v)
{
    return JsonObjectWriter()
        .put("pacingScore", v.pacingScore)
        .put("audioScore", v.audioScore)
        .put("colorScore", v.colorScore)
        .put("framingScore", v.framingScore)
        .put("missingSignals", v.missingSignals)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionQualitySummary& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionQualitySummary& v) {
        r.required("pacingScore", v.pacingScore)
            .required("audioScore", v.audioScore)
            .required("colorScore", v.colorScore)
            .required("framingScore", v.framingScore)
            .required("missingSignals", v.missingSignals);
    });
}

Json toJson(const PerceptionTensionScore& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("startFrame", v.startFrame)
        .put("endFrame", v.endFrame)
        .put("tension", v.tension)
        .put("pacing", v.pacing)
        .put("mood", v.mood)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionTensionScore& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionTensionScore& v) {
        r.required("id", v.id)
            .required("startFrame", v.startFrame)
            .required("endFrame", v.endFrame)
            .required("tension", v.tension)
            .required("pacing", v.pacing)
            .required("mood", v.mood);
    });
}

Json toJson(const PerceptionTensionCurve& v)
{
    return JsonObjectWriter().put("scores", v.scores).take();
}

JsonStatus fromJson(const Json& j, PerceptionTensionCurve& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionTensionCurve& v) { r.required("scores", v.scores); });
}

} // namespace oryn
