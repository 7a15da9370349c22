#pragma once

#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Json.h"

#include <optional>

/// What one step did to a timeline, written so that the crash-safe replay journal
/// records a step by what changed rather than by the whole timeline.
///
/// Each clip list of the new state is told as runs over the list of the state
/// before: clips kept as they were, clips kept but moved along the timeline by
/// one shift (a ripple moves every later clip by the same amount), and the few
/// clips whose values changed, written out whole:
///
///     before  [a b c d e f]          after trimming c by -5 with ripple
///     after   [a b C d' e' f']   ->  keep 0..2, clip C, shift 3..6 by -5
///
/// Everything of the timeline but its clip lists is written whole: it is small.
/// A delta names the lengths of the lists it was made against, and applying it
/// to any other state fails instead of guessing.
namespace oryn::TimelineJournalDelta {

/// The delta that turns `before` into `after`. A clip list that `derivation`
/// tells how the edit built out of `before`'s (see ClipListDerivation) is
/// written from that note, without comparing its clips; the delta is the same
/// in kind and reads back to the same state.
Json make(const Timeline& before, const Timeline& after, const TimelineDerivation* derivation = nullptr);

/// `base` with the delta applied; none when the delta does not read or was not
/// made against a state of this shape.
std::optional<Timeline> apply(const Timeline& base, const Json& delta);

} // namespace oryn::TimelineJournalDelta
