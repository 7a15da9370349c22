#pragma once

#include "Core/Engine/Timeline/SurveyedLists.h"
#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Models/Timeline/Timeline.h"

#include <optional>

namespace oryn {

// Re-establishes a timeline's standing rules after an edit. Pure: no state, no
// settings, no errors. resolve runs these passes once each, in this order:
//
//  1. protected clips get back their previous timing (start, duration, source
//     in and out), matched by id; without a previous timeline nothing changes;
//     then connected clips the edit left in place follow their parent's
//     displacement from the previous timeline (TimelineEngine::followParents);
//  2. locked sync groups keep their members' offsets, negative starts raised to 0;
//  3. connected clips with a parent and a connection frame sit at that
//     connection frame, an absolute timeline frame (never before frame 0);
//  4. on every connected lane (never the storyline) later clips are pushed right
//     until nothing overlaps, in start order; a pushed attached clip is
//     re-attached at its new start, so resolving again changes nothing;
//  5. durations: at least 1 frame, source in not negative, then the clip's
//     minimum and maximum (the maximum wins); a connected clip that grew
//     pushes its lane again (pass 4);
//  6. in `constrained` mode the storyline is packed from frame 0, children
//     following the parents packing moved (and pass 4 again where they met);
//  7. the length is recomputed (the stored length is a floor).
//
// Every pass indexes clips by id and assumes ids are unique across both lists;
// with repeated ids the first clip of an id stands for it.
namespace ConstraintSolver {

/// `childrenFollowed`: the caller knows the connected clips of `timeline`
/// already follow their parents from `previousTimeline` (see
/// TimelineCommand::childrenFollowFrom); pass 1 then skips following them again
/// unless it gave a protected clip its timing back.
///
/// `known`: what an earlier resolve learnt of its result's lists; the clips
/// `timeline` still shares with those lists are then not looked at again. The
/// result is the same with or without it. `learnt`, when given, receives what
/// this resolve learnt of the lists it returns, for the next one.
Timeline resolve(const Timeline& timeline, TimelineEditMode editMode,
                 const std::optional<Timeline>& previousTimeline = std::nullopt, bool childrenFollowed = false,
                 const SurveyedLists* known = nullptr, SurveyedLists* learnt = nullptr);

// The passes, exposed for tests; each takes and returns a whole timeline.
Timeline resolveProtectedRegions(const Timeline& timeline, const Timeline& previous);
Timeline resolveSyncGroups(const Timeline& timeline);
Timeline resolveConnectedClips(const Timeline& timeline);
Timeline resolveOverlaps(const Timeline& timeline, TimelineEditMode mode);
Timeline enforceMinDurations(const Timeline& timeline);

} // namespace ConstraintSolver

} // namespace oryn
