/*
 * Works out the plan's effect on a copy of the timeline and, if at least one operation applied,
 * records the before and after timelines as one command; the result goes back to the caller either
 * way.
 */
#include "App/Editor/AICommands/InHousePlanApplication.h"

#include "Core/Engine/Assistive/InHousePlanEdits.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"

namespace oryn::InHousePlanApplication {

AIEditResult applyToStore(EditorStore& store, const AIEditPlan& plan, const Timeline& analysed)
{
    const Timeline before = store.currentTimeline().value_or(analysed);
    const InHousePlanOutcome outcome = InHousePlanEdits::apply(plan, before);
    if (outcome.applied > 0)
        store.execute(std::make_shared<TimelineSnapshotCommand>(plan.title, before, outcome.after, true));
    return outcome.result;
}

} // namespace oryn::InHousePlanApplication
