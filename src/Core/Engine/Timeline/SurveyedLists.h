#pragma once

#include "Core/Models/Timeline/ClipList.h"

#include <QtGlobal>

namespace oryn {

/// What the constraint solver learnt of the clip lists of a timeline it
/// resolved, kept beside them so that resolving the next edit of that state
/// reads only the clips the edit changed (see ConstraintSolver::resolve).
///
/// It holds the lists themselves (sharing them): what it says is only ever
/// taken for the clips it shares with a later list, never for another list
/// that happens to sit at the same address.
struct SurveyedLists {
    ClipList storyline;
    ClipList lanes;
    /// No clip of either list is protected or needs its length or source range
    /// clamped.
    bool clean = false;
    /// The storyline is packed (each clip starts where the one before it ends
    /// and lasts a frame or more), and `storylineEnd` is its largest clip end.
    bool storylinePacked = false;
    qint64 storylineEnd = 0;
};

} // namespace oryn
