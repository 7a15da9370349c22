#include "AI/Provider/AILearningEvent.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const AILearningEvent& v, size_t seed)
{
    return hashFields(seed, v.id, v.projectID, v.createdAtISO8601, v.eventType, v.draftID, v.operationIDs,
                      v.compactSignal);
}

constexpr auto recordFields(std::type_identity<AILearningEvent>)
{
    using E = AILearningEvent;
    return std::tuple{field("id", &E::id),
                      field("projectID", &E::projectID),
                      field("createdAtISO8601", &E::createdAtISO8601),
                      field("eventType", &E::eventType),
                      field("draftID", &E::draftID),
                      field("operationIDs", &E::operationIDs),
                      field("compactSignal", &E::compactSignal)};
}

Json toJson(const AILearningEvent& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AILearningEvent& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
