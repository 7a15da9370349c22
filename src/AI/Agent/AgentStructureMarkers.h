#pragma once

#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"

namespace oryn {

class EditorStore;
struct Timeline;

/// Marks the structure of an edit with analysis marker clips, from the store's
/// perception graph and `timeline`'s storyline: scene changes without a cut yet,
/// the first words spoken in each clip, pauses long enough for a voice-over and
/// title cards at scene starts. None changes a clip; each run is one AI-marked
/// step named after the intent. GUI thread, inside the agent's level.
namespace AgentStructureMarkers {

/// "Scene n" where a scene starts a second or more away from every cut.
AIEditResult sceneSegmentation(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// The first three words spoken in each clip, on a marker parented to it.
AIEditResult transcriptLinking(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// Two seconds or more between clips ("Voiceover Window") or between words ("VO Gap").
AIEditResult voiceoverWindows(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);
/// A card at every n-th scene start, n from the learning thresholds' title-card
/// frequency, labelled with the scene's first words, summary or number.
AIEditResult titleCards(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent);

} // namespace AgentStructureMarkers

} // namespace oryn
