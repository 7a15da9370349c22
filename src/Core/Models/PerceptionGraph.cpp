/*
 * Hashes the perception graph and the shots and scenes within it, and converts them to and from
 * JSON. The graph's shots and scenes go through the functions defined here for them, so a key
 * changed for a shot also changes the JSON of a whole graph. Writing builds the object key by key,
 * while reading hands readRecord a lambda that names the keys; the two sets of names must match
 * for a graph to survive a round trip.
 */
#include "Core/Models/PerceptionGraph.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

// Each field is hashed from seed 0 and then mixed into the running seed in this order, so frames
// 10 to 20 are mixed differently from 20 to 10. A field that equality ignores must not be fed
// here, or equal shots could hash apart.
size_t qHash(const PerceptionShot& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.confidence, v.tags, v.audioPresent, v.audioRMS,
                      v.luminanceBand, v.dominantWarmth, v.subjectDensity, v.motionLevel, v.lipSyncFlag,
                      v.lipSyncConfidence, v.shotType, v.tensionScore);
}

Json toJson(const PerceptionShot& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("startFrame", v.startFrame)
        .put("endFrame", v.endFrame)
        .put("confidence", v.confidence)
        .put("tags", v.tags)
        .put("audioPresent", v.audioPresent)
        .put("audioRMS", v.audioRMS)
        .put("luminanceBand", v.luminanceBand)
        .put("dominantWarmth", v.dominantWarmth)
        .put("subjectDensity", v.subjectDensity)
        .put("motionLevel", v.motionLevel)
        .put("lipSyncFlag", v.lipSyncFlag)
        .put("lipSyncConfidence", v.lipSyncConfidence)
        .put("shotType", v.shotType)
        .put("tensionScore", v.tensionScore)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionShot& out)
{
    // The lambda captures nothing, so it works only on the reader and the record handed to it.
    // Each key is required: a shot without tensionScore, say, is refused.
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionShot& v) {
        r.required("id", v.id)
            .required("startFrame", v.startFrame)
            .required("endFrame", v.endFrame)
            .required("confidence", v.confidence)
            .required("tags", v.tags)
            .required("audioPresent", v.audioPresent)
            .required("audioRMS", v.audioRMS)
            .required("luminanceBand", v.luminanceBand)
            .required("dominantWarmth", v.dominantWarmth)
            .required("subjectDensity", v.subjectDensity)
            .required("motionLevel", v.motionLevel)
            .required("lipSyncFlag", v.lipSyncFlag)
            .required("lipSyncConfidence", v.lipSyncConfidence)
            .required("shotType", v.shotType)
            .required("tensionScore", v.tensionScore);
    });
}

size_t qHash(const PerceptionScene& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.summary, v.mood);
}

Json toJson(const PerceptionScene& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("startFrame", v.startFrame)
        .put("endFrame", v.endFrame)
        .put("summary", v.summary)
        .put("mood", v.mood)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionScene& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionScene& v) {
        // Only mood may be missing. A scene with no summary text still needs the summary key.
        r.required("id", v.id)
            .required("startFrame", v.startFrame)
            .required("endFrame", v.endFrame)
            .required("summary", v.summary)
            .optional("mood", v.mood);
    });
}

size_t qHash(const PerceptionGraph& v, size_t seed)
{
    // Walks the whole graph on each call, as nothing is cached. A list feeds its length before its
    // elements: two shots give 2, then the first shot, then the second. The length keeps apart two
    // graphs where an element has moved from the end of one list to the start of the next.
    return hashFields(seed, v.projectID, v.timelineID, v.generatedAtISO8601, v.transcriptWords, v.speakers, v.shots,
                      v.scenes, v.subjects, v.beats, v.quality, v.subjectTracks, v.tensionCurve);
}

Json toJson(const PerceptionGraph& v)
{
    return JsonObjectWriter()
        .put("projectID", v.projectID)
        .put("timelineID", v.timelineID)
        .put("generatedAtISO8601", v.generatedAtISO8601)
        .put("transcriptWords", v.transcriptWords)
        .put("speakers", v.speakers)
        .put("shots", v.shots)
        .put("scenes", v.scenes)
        .put("subjects", v.subjects)
        .put("beats", v.beats)
        .put("quality", v.quality)
        .put("subjectTracks", v.subjectTracks)
        .put("tensionCurve", v.tensionCurve)
        .take();
}

JsonStatus fromJson(const Json& j, PerceptionGraph& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, PerceptionGraph& v) {
        // An analysis with nothing to report for a part still has to carry its key, since none of
        // the twelve is optional.
        r.required("projectID", v.projectID)
            .required("timelineID", v.timelineID)
            .required("generatedAtISO8601", v.generatedAtISO8601)
            .required("transcriptWords", v.transcriptWords)
            .required("speakers", v.speakers)
            .required("shots", v.shots)
            .required("scenes", v.scenes)
            .required("subjects", v.subjects)
            .required("beats", v.beats)
            .required("quality", v.quality)
            .required("subjectTracks", v.subjectTracks)
            .required("tensionCurve", v.tensionCurve);
    });
}

} // namespace oryn
