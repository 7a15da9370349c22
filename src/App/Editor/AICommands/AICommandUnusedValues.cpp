#include "App/Editor/AICommands/AICommandRouter.h"

#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/AICommands/InHouseWorkflowRow.h"
#include "App/Editor/EditorSession.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

// Words of a request that the command it goes to would not use: refused, named,
// rather than dropped.
namespace oryn {

bool AICommandRouter::refusedForUnusedValues(int row, const AICommandText& text)
{
    const AICommandRow* claimed = nullptr;
    for (const AICommandRow& r : rows())
        if (r.id == row)
            claimed = &r;
    if (!claimed)
        return false;
    // The workflow's request is read by the phrase row that takes it.
    const InHouseWorkflowRow* workflow = row == kInHouseRow
        ? InHouseWorkflowRouter::rowFor(text.normalized, !m_session.store().beatMarkerFrames().isEmpty())
        : nullptr;
    const AICommandReads& reads = workflow ? workflow->reads : claimed->reads;
    if (!reads.words)
        return false;
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const AICommandUnusedWords::Unused unused = AICommandUnusedWords::of(reads, text, timeline ? &*timeline : nullptr);
    if (unused.parts.isEmpty())
        return false;
    AIEditResult result;
    result.success = false;
    result.appliedCommandName = QString::fromUtf8(workflow ? workflow->title : claimed->title);
    result.message = AICommandUnusedWords::refusal(result.appliedCommandName, unused);
    showAIToast(result);
    return true;
}

} // namespace oryn
