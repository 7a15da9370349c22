#include "App/Editor/AICommands/AICommandAvailability.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"

namespace oryn {

namespace {
/// The new-window token: it opens a window only where the window can.
constexpr int kNewWindowRow = 3;
/// The rows tried before the consent question and the in-house workflow.
constexpr int kLastTokenRow = 7;
} // namespace

bool AICommandAvailability::hasHandler(const QString& command)
{
    const AICommandText text = AICommandText::from(command);
    if (text.normalized.isEmpty())
        return false;
    const int row = AICommandRouter::matchingRow(command);
    if (row == kNewWindowRow)
        return false;
    if (row <= kLastTokenRow)
        return true;
    // Beat markers only change which in-house row takes a text, never whether one does.
    if (InHouseWorkflowRouter::matchingRow(text.normalized, false) > 0
        || InHouseWorkflowRouter::matchingRow(text.normalized, true) > 0)
        return true;
    return row != AICommandRouter::kFreeTextRow;
}

bool AICommandAvailability::hasHandler(const QString& command, const AICommandRouter& router)
{
    if (AICommandRouter::matchingRow(command) == kNewWindowRow)
        return router.canOpenReferenceWindow();
    return hasHandler(command);
}

} // namespace oryn
