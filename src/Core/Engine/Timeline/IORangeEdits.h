#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

namespace oryn {

// The per-list steps of the In/Out range edits: what happens to every clip of a
// list when the range [inFrame, outFrame) is taken out. Pure; the input list is
// not changed, clips keep their order, a split clip yields its two pieces next
// to each other in its place, and a trimmed clip or piece keeps every field not
// named below (id, effects, lane, parent ...). Source and timeline frames map one
// to one. Callers ensure inFrame < outFrame.
//
//     clip 0..100 (src 0..100), range 40..60
//     delete / extract:  0..40 (src 0..40)   40..80 (src 60..100, new id)
//     lift:              0..40 (src 0..40)   60..100 (src 60..100, new id)  + gap 40..60 (storyline)
namespace IORangeEdits {

/// Closes the hole: clips after the range move left by its length.
ClipList deleteStep(const ClipList& clips, qint64 inFrame, qint64 outFrame);
/// As deleteStep, but a clip whose head is cut also ends its source at its old
/// source in + its old length.
ClipList extractStep(const ClipList& clips, qint64 inFrame, qint64 outFrame);
/// Leaves the hole open; for the primary storyline a gap clip fills it and the
/// list is sorted by start (stable).
ClipList liftStep(const ClipList& clips, bool isPrimary, qint64 inFrame, qint64 outFrame);

/// The whole-timeline extract: both lists, markers before the range stay, in it
/// go, after it move left; the stored length shrinks by the range (not below 0).
Timeline extractRange(const Timeline& timeline, qint64 inFrame, qint64 outFrame);

} // namespace IORangeEdits

} // namespace oryn
