// The two background analyses the in-house workflow starts.

#include "App/Editor/AICommands/InHouseAnalysisRuns.h"
#include "App/Editor/AICommands/InHouseOperations.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"

namespace oryn::InHouseOperations {

// Scans the whole storyline, so the command's text is left unread; a scan still running is
// cancelled first.
void qualityScan(InHouseWorkflowRouter& router, const AICommandText&)
{
    InHouseAnalysisRuns::of(router).startQualityScan();
}

// Starts no job unless the store already holds a perception graph.
void retentionRisks(InHouseWorkflowRouter& router, const AICommandText&)
{
    InHouseAnalysisRuns::of(router).startRetentionRisks();
}

} // namespace oryn::InHouseOperations
