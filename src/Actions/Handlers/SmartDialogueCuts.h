#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QList>

namespace oryn {

class EditorStore;
struct TranscriptWord;

/// The smart dialogue panel's commit with its transcript kept true: the words the
/// panel shows are the store's transcript words, and a commit takes the struck
/// words' frames out of the storyline ("Smart Dialogue Cuts", one undo step) with
/// the timeline's own transcript losing those words and moving later ones left in
/// the same step. The store's words follow the timeline's transcript from then on,
/// through undo and redo too, so the next commit cuts the frames it shows.
namespace SmartDialogueCuts {

/// What the panel shows: the store's transcript words.
QList<TranscriptWord> words(const EditorStore& store);
/// Cuts `struck` (see TranscriptCutCallbacks::commitSmartDialogueCuts), then closes
/// the panel and confirms.
void commit(const PanelApplyContext& context, const QList<TranscriptWord>& struck);
/// Makes the store's words follow the current timeline's transcript (once per store).
void followTimelineTranscript(EditorStore& store);

} // namespace SmartDialogueCuts

} // namespace oryn
