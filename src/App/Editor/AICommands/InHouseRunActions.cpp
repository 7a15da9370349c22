// The rows that hand off to the in-house runs and to the proposed draft.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseDraftDecisions.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseRuns.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"

namespace oryn::InHouseOperations {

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

void applyProposedDraft(InHouseWorkflowRouter& router, const AICommandText&)
{
    InHouseDraftDecisions::of(router).applyProposedInHouseDraft();
}

} // namespace oryn::InHouseOperations
