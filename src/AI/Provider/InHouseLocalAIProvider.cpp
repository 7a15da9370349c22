/*
 * Wraps the local planner's result in a draft record, either directly or inside a job. Both paths
 * go through makeDraft, so they differ only in where it runs and where the time stamp comes from.
 */
#include "AI/Provider/InHouseLocalAIProvider.h"

#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/Uuid.h"

#include <memory>

namespace oryn {

AIDraftVersion InHouseLocalAIProvider::makeDraft(const AIFullStudioDraftRequest& request, const QDateTime& now) const
{
    AIDraftVersion draft;
    draft.id = newUuidString();
    draft.projectID = request.projectID;
    draft.sourceTimelineID = request.timelineID;
    draft.title = QStringLiteral("Local AI Draft");
    draft.summary = QStringLiteral("Created a safe local draft proposal from the in-house planner.");
    draft.plan = AIEditPlanner::planLocally(request.planningRequest);
    draft.createdAtISO8601 = IsoDate::toString(now, IsoDate::Form::wholeSeconds);
    draft.provider = kind;
    draft.qualityScore = AIQualityScore::unevaluated();
    draft.state = AIDraftVersionState::proposed;
    return draft;
}

Job<AIDraftVersion> InHouseLocalAIProvider::generateDraft(const AIFullStudioDraftRequest& request,
                                                          JobRegistry& jobs) const
{
    // The job gets its own copies of the provider and the request, so the caller's objects may be
    // gone before it runs. The draft is stamped with the time the job runs, not the time it was
    // asked for.
    return jobs.start([provider = *this, request](JobContext&) {
        return provider.makeDraft(request, QDateTime::currentDateTimeUtc());
    });
}

} // namespace oryn
