#pragma once

#include "Core/Models/AI/AIEditPlan.h"

namespace oryn {

struct AIEditPlanningRequest;

/// The offline planner: turns a typed command, the selected clips and the
/// perception graph into a plan of editable, non-destructive operations, with no
/// model, network or file access.
///
/// Two kinds of rules fire, in a fixed order: thresholds on the graph's quality
/// scores, and keywords found anywhere in the lower-cased prompt (plain substrings:
/// "prefix" contains "fix"). Clip-level operations only name selected clips; without
/// a selection only timeline-level operations and warnings come out. A request that
/// matches nothing gets one review marker, so a plan is never empty.
///
/// A clip gets at most one audio clean-up per plan: when the graph's audio rule
/// has already cleaned a clip, the keyword and feature rules leave it alone.
///
/// Pure apart from fresh random ids; safe on any thread.
namespace AIEditPlanner {

AIEditPlan planLocally(const AIEditPlanningRequest& request);

} // namespace AIEditPlanner

} // namespace oryn
