/*
 * Carries an accept or reject of an AI draft through to edits, toasts, signals and learning
 * events. The constructor hooks the store's review callbacks to the apply and reject methods.
 * Applying takes the pending plan off the store, hands the chosen operations to a private agent
 * and finishes in a later callback, which either puts the plan back or logs the acceptance; a flag
 * set between those two moments keeps a second apply out. The proposed local draft goes through
 * the router's own agent instead and writes no learning event here.
 */
#include "App/Editor/AICommands/InHouseDraftDecisions.h"

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Provider/AILearningConsentState.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Actions/Apply/AIDraftApply.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "App/Editor/AICommands/InHouseRuns.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/EditorSession.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/Uuid.h"

#include <QDateTime>
#include <QPointer>

namespace oryn {

// The router is the QObject parent, so it deletes this object and of() can find it again among its
// children.
InHouseDraftDecisions::InHouseDraftDecisions(InHouseWorkflowRouter& router)
    : QObject(&router)
    , m_router(router)
    , m_draftAgent(std::make_unique<AITimelineAgent>(&router.store()))
{
    m_draftAgent->setJobRegistry(router.session().jobs());
    m_draftAgent->setLearningLog(nullptr, [] { return AILearningConsentState::declined; });
    // The review panel's Apply and Reject reach the window's steps through the store.
    QPointer<InHouseDraftDecisions> self(this);
    DraftReviewCallbacks::bind(
        router.store(),
        [self](const QSet<QString>& accepted) {
            // An empty set is passed on as no set, which means the whole plan. The guard covers
            // callbacks that are still bound after this object is gone.
            if (self)
                self->applyPendingDraft(accepted.isEmpty() ? std::nullopt : std::optional(accepted));
        },
        [self] {
            if (self)
                self->rejectPendingDraft();
        });
}

// Defined here because the header only forward-declares the agent, and unique_ptr needs the
// complete type to delete it.
InHouseDraftDecisions::~InHouseDraftDecisions() = default;

InHouseDraftDecisions& InHouseDraftDecisions::of(InHouseWorkflowRouter& router)
{
    if (auto* decisions = router.findChild<InHouseDraftDecisions*>(QString(), Qt::FindDirectChildrenOnly))
        return *decisions;
    // Not a leak: the constructor parents the new object to the router, so the next call finds it
    // by the search above.
    return *new InHouseDraftDecisions(router);
}

// A null pointer brings back the shared instance, which is looked up at each event. Both objects
// must outlive their use here.
void InHouseDraftDecisions::setLearning(AILearningEventLog* log, LearningModuleStore* modules)
{
    m_log = log;
    m_modules = modules;
}

QString InHouseDraftDecisions::projectIDForEvents() const
{
    const auto& project = m_router.store().project();
    return project ? project->id : QStringLiteral("unknown");
}

QString InHouseDraftDecisions::aspectKey() const
{
    const auto& project = m_router.store().project();
    if (!project)
        return QStringLiteral("unknown");
    // Compares the sides only: 1080 by 1920 is vertical, 1920 by 1080 horizontal, equal sides
    // square.
    if (project->width < project->height)
        return QStringLiteral("vertical");
    if (project->height < project->width)
        return QStringLiteral("horizontal");
    return QStringLiteral("square");
}

void InHouseDraftDecisions::applyPendingDraft(const std::optional<QSet<QString>>& acceptedIDs)
{
    EditorStore& store = m_router.store();
    // A copy, so the plan survives being cleared from the store below and can be put back after a
    // failure.
    const std::optional<AIEditPlan> plan = store.analysis().pendingAIDraft();
    if (!plan || !store.currentTimeline() || m_applying)
        return;
    QList<AIEditOperation> operations;
    // Walking the plan rather than the set keeps plan order and ignores accepted ids the plan does
    // not hold.
    for (const AIEditOperation& operation : plan->operations)
        if (!acceptedIDs || acceptedIDs->isEmpty() || acceptedIDs->contains(operation.id()))
            operations.append(operation);
    // Taken off the store first, so a second request meanwhile finds nothing.
    store.analysis().setPendingAIDraft(std::nullopt);
    m_applying = true;
    PanelApplyContext context{store, {}, {}, {}};
    QPointer<InHouseDraftDecisions> self(this);
    // Counts the chosen operations, not the plan's: with five in the plan and four accepted, the
    // toast says how many of 4 were applied.
    const qsizetype count = operations.size();
    FutureThen::onLater(
        AIDraftApply::applyPendingDraft(context, operations, *m_draftAgent,
                                        plan->title.isEmpty() ? QStringLiteral("Apply AI Draft") : plan->title),
        this, [self, plan = *plan, count](const AIDraftApply::Report& report) {
            if (!self)
                return;
            // Cleared before the toast and the signal, so a slot reacting to the signal can
            // already start another apply.
            self->m_applying = false;
            AIEditResult result;
            result.appliedCommandName = plan.title;
            // One failure decides for the whole draft. The full plan goes back, including
            // operations the user had left out, but only when no other draft has become pending
            // meanwhile, since that one would be overwritten. This path writes no learning event.
            if (report.failed > 0) {
                // Nothing of the draft stayed: it is offered again as it was.
                if (!self->m_router.store().analysis().pendingAIDraft())
                    self->m_router.store().analysis().setPendingAIDraft(plan);
                result.success = false;
                result.message = QStringLiteral("AI draft not applied: ") + report.failedName
                    + QStringLiteral(" failed")
                    + (report.failedMessage.isEmpty() ? QString() : QStringLiteral(" — ") + report.failedMessage)
                    + QStringLiteral(". The timeline is as it was.");
                self->m_router.showToast(result);
                Q_EMIT self->pendingDraftDecided(false);
                return;
            }
            // Logged only once the edits have gone through, so a failed attempt never counts as an
            // acceptance.
            self->emitLearningEvent(AILearningEventType::draftAccepted, plan.id, self->projectIDForEvents());
            result.success = true;
            result.message = QStringLiteral("Applied %1 of %2 from AI draft: ")
                                 .arg(report.applied)
                                 .arg(CountText::of(count, u"operation"))
                + plan.title;
            if (report.skipped > 0)
                result.message += QStringLiteral(" (%1 not carried out here)").arg(report.skipped);
            self->m_router.showToast(result);
            Q_EMIT self->pendingDraftDecided(true);
        });
}

void InHouseDraftDecisions::rejectPendingDraft()
{
    EditorStore& store = m_router.store();
    const std::optional<AIEditPlan> plan = store.analysis().pendingAIDraft();
    // An apply in progress has already emptied the store, so a reject during it stops here,
    // without event or signal, unless a new draft has arrived.
    if (!plan)
        return;
    emitLearningEvent(AILearningEventType::draftRejected, plan->id, projectIDForEvents());
    store.analysis().setPendingAIDraft(std::nullopt);
    Q_EMIT pendingDraftDecided(false);
}

void InHouseDraftDecisions::emitLearningEvent(AILearningEventType eventType, const std::optional<QString>& draftID,
                                              const QString& projectID)
{
    // Consent is loaded for each event rather than remembered, and anything but agreed ends the
    // call before an event is built.
    if (AILearningConsentStore::load(m_router.session().defaults()) != AILearningConsentState::agreed)
        return;
    LearningModuleStore& modules = m_modules ? *m_modules : LearningModuleStore::shared();
    AILearningEvent event;
    event.id = newUuidString();
    event.projectID = projectID;
    event.createdAtISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
    event.eventType = eventType;
    event.draftID = draftID;
    // The signal holds just the module key and the coarse aspect, not the plan's title or
    // operations.
    event.compactSignal = {{QStringLiteral("module"), CodableValue(modules.activeModuleKey())},
                           {QStringLiteral("projectAspect"), CodableValue(aspectKey())}};
    AILearningEventLog& log = m_log ? *m_log : AILearningEventLog::shared();
    log.append(event);
    // The count includes what the file held; it is read on the log's queue, never here.
    QPointer<LearningModuleStore> counted(&modules);
    log.preload();
    // The log is captured by reference, so it must live until the callback runs; the module store
    // is guarded by a pointer that turns null.
    log.whenLoaded(this, [counted, &log] {
        if (counted)
            counted->setLiveEventCount(log.eventCount());
    });
}

void InHouseDraftDecisions::applyProposedInHouseDraft()
{
    InHouseRuns& runs = InHouseRuns::of(m_router);
    const QList<Clip> clips = runs.proposedDraftClips();
    if (clips.isEmpty()) {
        AIEditResult result;
        result.appliedCommandName = QStringLiteral("Apply AI Draft");
        result.message = QStringLiteral("No proposed AI draft is ready. Generate a draft first.");
        m_router.showToast(result);
        return;
    }
    AIEditIntent intent;
    intent.humanReadableName = QStringLiteral("Apply AI Draft");
    intent.editType.payload = AIEditKinds::ApplyDraftTimeline{clips};
    intent.respectProtectedRegions = true;
    QPointer<InHouseDraftDecisions> self(this);
    FutureThen::onLater(m_router.agent().applyIntent(intent), this, [self](AIEditResult result) {
        if (!self)
            return;
        // Looked up again because the edit finishes later and the proposed draft may have changed
        // by then. If it is gone, the edit stands, nothing is marked as applied and the toast
        // keeps the agent's own message.
        InHouseRuns& proposed = InHouseRuns::of(self->m_router);
        if (result.success && proposed.proposedDraft()) {
            std::optional<AIDraftVersion> draft = proposed.proposedDraft();
            draft->state = AIDraftVersionState::applied;
            proposed.setProposedDraft(draft, {});
            result.message = QStringLiteral("Applied local AI draft. ") + result.message;
        }
        self->m_router.showToast(result);
        // Sent for failure as well as success, but not when there were no clips to apply, which
        // returns earlier.
        Q_EMIT self->proposedDraftApplied(result.success);
    });
}

} // namespace oryn
