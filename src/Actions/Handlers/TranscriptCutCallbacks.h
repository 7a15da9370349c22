#pragma once

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/WordCuts.h"

#include <QList>

namespace oryn {

struct TranscriptWord;

/// The "commit cuts" of the two transcript panels: the words chosen for removal
/// leave the storyline as one undo step (see WordCuts::cutSpans), then the panel
/// closes and the banner confirms. No words or no timeline: the panel closes and
/// nothing else happens.
struct TranscriptCutCallbacks {
    /// The transcript panel's words, in seconds: "Transcript Cuts".
    static void commitTranscriptCuts(const PanelApplyContext& context, const QList<WordCuts::SecondsSpan>& words);
    /// The smart dialogue panel's words, in frames: "Smart Dialogue Cuts".
    static void commitSmartDialogueCuts(const PanelApplyContext& context, const QList<TranscriptWord>& words);

    static constexpr const char* transcriptFlag = "showTranscriptPanel";
    static constexpr const char* smartDialogueFlag = "showSmartDialoguePanel";
};

} // namespace oryn
