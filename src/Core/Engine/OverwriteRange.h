#pragma once

#include "Core/Models/Clip.h"
#include "Core/Models/Timeline.h"

namespace oryn::TimelineEngine {

/// Lays `clip` over the primary storyline from frame `at` for its duration d,
/// replacing whatever the range [at, at + d) showed and nothing else:
///
///     |--- A ---|-- B --|----- C -----|        overwrite N (d = 100) at 200
///     100      250     280           400
///     |- A -|------ N ------|-- C --|          A cut at 200, B gone, C from 300
///     100  200             300     400         with its source in moved by 20
///
/// A clip reaching past both ends is split: its left part keeps its id, its right
/// part gets a new id and starts at the range's end, showing the same source
/// frames it showed before. Every frame outside the range keeps its asset and
/// source frame. The storyline is sorted by start (stable: the new clip comes
/// after a clip that starts at the same frame); connected clips stay where they
/// are, a child of a split clip hanging on the half that holds it. A clip of no
/// duration returns the timeline unchanged.
Timeline overwriteRange(const Timeline& timeline, const Clip& clip, qint64 at);

} // namespace oryn::TimelineEngine
