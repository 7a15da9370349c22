#include "AI/Provider/AIEditPlanningRequest.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const AIEditPlanningRequest& v, size_t seed)
{
    return hashFields(seed, v.projectID, v.timelineID, v.prompt, v.selectedClipIDs, v.perceptionGraph, v.mode);
}

size_t qHash(const AIFullStudioDraftRequest& v, size_t seed)
{
    return hashFields(seed, v.projectID, v.timelineID, v.planningRequest, v.requestedDurationFrames,
                      v.targetAspectRatio);
}

constexpr auto recordFields(std::type_identity<AIEditPlanningRequest>)
{
    using A = AIEditPlanningRequest;
    return std::tuple{field("projectID", &A::projectID),
                      field("timelineID", &A::timelineID),
                      field("prompt", &A::prompt),
                      field("selectedClipIDs", &A::selectedClipIDs),
                      field("perceptionGraph", &A::perceptionGraph),
                      field("mode", &A::mode)};
}

Json toJson(const AIEditPlanningRequest& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AIEditPlanningRequest& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AIFullStudioDraftRequest>)
{
    using A = AIFullStudioDraftRequest;
    return std::tuple{field("projectID", &A::projectID), field("timelineID", &A::timelineID),
                      field("planningRequest", &A::planningRequest),
                      field("requestedDurationFrames", &A::requestedDurationFrames),
                      field("targetAspectRatio", &A::targetAspectRatio)};
}

Json toJson(const AIFullStudioDraftRequest& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AIFullStudioDraftRequest& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
