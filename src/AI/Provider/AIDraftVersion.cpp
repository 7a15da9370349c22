#include "AI/Provider/AIDraftVersion.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

AIQualityScore AIQualityScore::unevaluated()
{
    AIQualityScore score;
    score.blockers = {QStringLiteral("Draft has not been evaluated by production models yet.")};
    return score;
}

size_t qHash(const AIQualityScore& v, size_t seed)
{
    return hashFields(seed, v.overall, v.pacing, v.continuity, v.captionReadiness, v.audioReadiness, v.colorReadiness,
                      v.blockers);
}

size_t qHash(const AIDraftVersion& v, size_t seed)
{
    return hashFields(seed, v.id, v.projectID, v.sourceTimelineID, v.title, v.summary, v.plan, v.createdAtISO8601,
                      v.provider, v.qualityScore, v.state);
}

Json toJson(const AIQualityScore& v)
{
    return JsonObjectWriter()
        .put("overall", v.overall)
        .put("pacing", v.pacing)
        .put("continuity", v.continuity)
        .put("captionReadiness", v.captionReadiness)
        .put("audioReadiness", v.audioReadiness)
        .put("colorReadiness", v.colorReadiness)
        .put("blockers", v.blockers)
        .take();
}

JsonStatus fromJson(const Json& j, AIQualityScore& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIQualityScore& v) {
        r.required("overall", v.overall)
            .required("pacing", v.pacing)
            .required("continuity", v.continuity)
            .required("captionReadiness", v.captionReadiness)
            .required("audioReadiness", v.audioReadiness)
            .required("colorReadiness", v.colorReadiness)
            .required("blockers", v.blockers);
    });
}

Json toJson(const AIDraftVersion& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("projectID", v.projectID)
        .put("sourceTimelineID", v.sourceTimelineID)
        .put("title", v.title)
        .put("summary", v.summary)
        .put("plan", v.plan)
        .put("createdAtISO8601", v.createdAtISO8601)
        .put("provider", v.provider)
        .put("qualityScore", v.qualityScore)
        .put("state", v.state)
        .take();
}

JsonStatus fromJson(const Json& j, AIDraftVersion& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIDraftVersion& v) {
        r.required("id", v.id)
            .required("projectID", v.projectID)
            .required("sourceTimelineID", v.sourceTimelineID)
            .required("title", v.title)
            .required("summary", v.summary)
            .required("plan", v.plan)
            .required("createdAtISO8601", v.createdAtISO8601)
            .required("provider", v.provider)
            .required("qualityScore", v.qualityScore)
            .required("state", v.state);
    });
}

} // namespace oryn
