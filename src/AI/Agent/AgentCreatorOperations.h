#pragma once

#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

namespace oryn {

class EditorStore;
struct Timeline;

/// What a creator does before publishing: mark the best moments, choose music,
/// strengthen the opening hook and put every clip on its lane. Each runs on the
/// GUI thread inside the agent's own transaction level, reads the effective
/// learning thresholds and changes the document only through the store;
/// `timeline` is the store's timeline as the agent took it (the edit target when
/// the store has none).
namespace AgentCreatorOperations {

/// Scores the storyline clips against the store's perception graph and marks the
/// best of them with short connected title clips "Highlight #k (p%)".
AIEditResult highlightDetection(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// A music mood, genre and tempo range from the thresholds; changes nothing.
AIEditResult musicStyleRecommendation(const Timeline& timeline, const AIEditIntent& intent);
/// +2 dB on the storyline clips that end inside the opening hook, and a marker
/// where the hook ends unless one is already there.
AIEditResult strengthenHook(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// Marks the middle of up to three video clips that would make good thumbnails:
/// short ones, near the start or late in the cut, not generated.
AIEditResult thumbnailFrameExtraction(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// Moves every clip to the layer of its semantic lane ("Auto-Relayer").
AIEditResult autoRelayer(EditorStore& store, const Timeline& timeline);

} // namespace AgentCreatorOperations

} // namespace oryn
