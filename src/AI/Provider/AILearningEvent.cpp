#include "AI/Provider/AILearningEvent.h"

#include "Core/Models/JsonRecord.h"

namespace oryn {

size_t qHash(const AILearningEvent& v, size_t seed)
{
    return hashFields(seed, v.id, v.projectID, v.createdAtISO8601, v.eventType, v.draftID, v.operationIDs,
                      v.compactSignal);
}

Json toJson(const AILearningEvent& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("projectID", v.projectID)
        .put("createdAtISO8601", v.createdAtISO8601)
        .put("eventType", v.eventType)
        .put("draftID", v.draftID)
        .put("operationIDs", v.operationIDs)
        .put("compactSignal", v.compactSignal)
        .take();
}

JsonStatus fromJson(const Json& j, AILearningEvent& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AILearningEvent& v) {
        r.required("id", v.id)
            .required("projectID", v.projectID)
            .required("createdAtISO8601", v.createdAtISO8601)
            .required("eventType", v.eventType)
            .optional("draftID", v.draftID)
            .required("operationIDs", v.operationIDs)
            .required("compactSignal", v.compactSignal);
    });
}

} // namespace oryn
