#include "AI/Provider/InHouseLocalAIProvider.h"

#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/Uuid.h"

#include <QPromise>
#include <QThreadPool>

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

QFuture<AIDraftVersion> InHouseLocalAIProvider::generateDraft(const AIFullStudioDraftRequest& request,
                                                              QThreadPool& pool) const
{
    auto promise = std::make_shared<QPromise<AIDraftVersion>>();
    QFuture<AIDraftVersion> future = promise->future();
    promise->start();
    pool.start([promise, provider = *this, request] {
        promise->addResult(provider.makeDraft(request, QDateTime::currentDateTimeUtc()));
        promise->finish();
    });
    return future;
}

} // namespace oryn
