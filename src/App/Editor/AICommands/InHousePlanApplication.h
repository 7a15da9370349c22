#pragma once

#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/AIEditResult.h"

namespace oryn {

class EditorStore;
struct Timeline;

/// Puts an in-house plan on the store's timeline.
namespace InHousePlanApplication {

/// Applies `plan` to the store's current timeline (`analysed` when there is none)
/// as one AI-marked step named after the plan; an outcome that changes nothing
/// records nothing. "Before" is the store's timeline at the time of the call, so
/// undo never drops edits made while the plan was being worked out.
AIEditResult applyToStore(EditorStore& store, const AIEditPlan& plan, const Timeline& analysed);

} // namespace InHousePlanApplication

} // namespace oryn
