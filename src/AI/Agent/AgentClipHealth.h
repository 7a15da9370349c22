#pragma once

#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

namespace oryn {

class EditorStore;
struct Timeline;

/// Looks for problems in `timeline`'s storyline and flags each with an analysis
/// marker clip parented to the clip concerned: repeated clips, clips of poor
/// analysed quality, abrupt changes between neighbours and what to fix before
/// export. No clip changes; a run that flags anything is one AI-marked step
/// named after the intent. GUI thread, inside the agent's level.
namespace AgentClipHealth {

/// Every later clip with the media (or name) and length of an earlier one.
AIEditResult duplicateClips(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// Clips whose shot's confidence times the graph's mean audio and colour score is below `threshold`.
AIEditResult lowQualityClips(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent,
                             double threshold);
/// Neighbours whose shot confidences differ by more than 0.3 or whose first tags differ.
AIEditResult continuity(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// Clips of 11 frames or less, gaps of 6 frames or more and, when the cut's audio
/// scores below 0.3, the low-confidence shots, in that order.
AIEditResult exportReadiness(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);

} // namespace AgentClipHealth

} // namespace oryn
