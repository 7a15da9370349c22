// The rows that hand off to the in-house runs and to the proposed draft.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseRuns.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"

namespace oryn::InHouseOperations {

// The whole command becomes the planner's prompt. This returns as soon as the run has started, so
// the outcome comes later as the run's own toast; the three rows below work the same way.
void readinessCheck(InHouseWorkflowRouter& router, const AICommandText& text)
{
    InHouseRuns::of(router).start(InHouseRuns::Kind::readiness, text.command);
}

void quickFix(InHouseWorkflowRouter& router, const AICommandText& text)
{
    InHouseRuns::of(router).start(InHouseRuns::Kind::quickFix, text.command);
}

void nextStep(InHouseWorkflowRouter& router, const AICommandText& text)
{
    InHouseRuns::of(router).start(InHouseRuns::Kind::nextStep, text.command);
}

void draft(InHouseWorkflowRouter& router, const AICommandText& text)
{
    InHouseRuns::of(router).start(InHouseRuns::Kind::draft, text.command);
}

void applyProposedDraft(InHouseWorkflowRouter& router, const AICommandText& text)
{
    // The AI panel's pending-draft row sends "apply ai draft" for the draft it shows.
    if (text.equals("apply ai draft") && router.store().analysis().pendingAIDraft()) {
        // A draft pending in the store wins over the in-house proposal, but only for this exact
        // command.
        InHouseDraftDecisions::of(router).applyPendingDraft();
        return;
    }
    // Reached by other wordings, and by "apply ai draft" itself when the store holds no pending
    // draft.
    InHouseDraftDecisions::of(router).applyProposedInHouseDraft();
}

void rejectAIDraft(InHouseWorkflowRouter& router, const AICommandText&)
{
    AIEditResult result;
    result.appliedCommandName = QStringLiteral("Reject AI Draft");
    // Copied before the rejection below, because the message still needs the plan's title
    // afterwards.
    const std::optional<AIEditPlan> plan = router.store().analysis().pendingAIDraft();
    if (!plan) {
        result.message = QStringLiteral("No AI draft is waiting; nothing was rejected.");
        router.showToast(result);
        return;
    }
    InHouseDraftDecisions::of(router).rejectPendingDraft();
    result.success = true;
    // Only the first 120 characters of the title are quoted, so a 300-character title cannot flood
    // the toast.
    result.message =
        QStringLiteral("Rejected the AI draft \u201C%1\u201D; the timeline is unchanged.").arg(plan->title.left(120));
    router.showToast(result);
}

} // namespace oryn::InHouseOperations
