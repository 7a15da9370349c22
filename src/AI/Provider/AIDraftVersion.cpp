#include "AI/Provider/AIDraftVersion.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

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

constexpr auto recordFields(std::type_identity<AIQualityScore>)
{
    using A = AIQualityScore;
    return std::tuple{field("overall", &A::overall),
                      field("pacing", &A::pacing),
                      field("continuity", &A::continuity),
                      field("captionReadiness", &A::captionReadiness),
                      field("audioReadiness", &A::audioReadiness),
                      field("colorReadiness", &A::colorReadiness),
                      field("blockers", &A::blockers)};
}

Json toJson(const AIQualityScore& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AIQualityScore& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AIDraftVersion>)
{
    using A = AIDraftVersion;
    return std::tuple{field("id", &A::id),
                      field("projectID", &A::projectID),
                      field("sourceTimelineID", &A::sourceTimelineID),
                      field("title", &A::title),
                      field("summary", &A::summary),
                      field("plan", &A::plan),
                      field("createdAtISO8601", &A::createdAtISO8601),
                      field("provider", &A::provider),
                      field("qualityScore", &A::qualityScore),
                      field("state", &A::state)};
}

Json toJson(const AIDraftVersion& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AIDraftVersion& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
