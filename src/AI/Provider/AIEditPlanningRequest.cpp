#include "AI/Provider/AIEditPlanningRequest.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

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

Json toJson(const AIEditPlanningRequest& v)
{
    return JsonObjectWriter()
        .put("projectID", v.projectID)
        .put("timelineID", v.timelineID)
        .put("prompt", v.prompt)
        .put("selectedClipIDs", v.selectedClipIDs)
        .put("perceptionGraph", v.perceptionGraph)
        .put("mode", v.mode)
        .take();
}

JsonStatus fromJson(const Json& j, AIEditPlanningRequest& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIEditPlanningRequest& v) {
        r.required("projectID", v.projectID)
            .required("timelineID", v.timelineID)
            .required("prompt", v.prompt)
            .required("selectedClipIDs", v.selectedClipIDs)
            .optional("perceptionGraph", v.perceptionGraph)
            .required("mode", v.mode);
    });
}

Json toJson(const AIFullStudioDraftRequest& v)
{
    return JsonObjectWriter()
        .put("projectID", v.projectID)
        .put("timelineID", v.timelineID)
        .put("planningRequest", v.planningRequest)
        .put("requestedDurationFrames", v.requestedDurationFrames)
        .put("targetAspectRatio", v.targetAspectRatio)
        .take();
}

JsonStatus fromJson(const Json& j, AIFullStudioDraftRequest& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIFullStudioDraftRequest& v) {
        r.required("projectID", v.projectID)
            .required("timelineID", v.timelineID)
            .required("planningRequest", v.planningRequest)
            .optional("requestedDurationFrames", v.requestedDurationFrames)
            .optional("targetAspectRatio", v.targetAspectRatio);
    });
}

} // namespace oryn
