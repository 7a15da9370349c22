#pragma once

#include "App/Editor/AICommands/AICommandRow.h"

namespace oryn {

class InHouseWorkflowRouter;
struct AICommandText;

/// One phrase test of the in-house workflow, in table order: the first row whose
/// test holds takes the command and runs its action, whatever the outcome. Its
/// phrase may stand anywhere in a request, so any other word may stand beside it;
/// a word that carries a value (a number, a clip, "or", "then") must be one the
/// row reads, or the router refuses the request naming it.
struct InHouseWorkflowRow {
    int id = 0;
    /// The operation's name in a refusal.
    const char* title = "";
    /// A request this row takes as it stands.
    const char* sample = "";
    /// The phrase test on the normalised text; `hasBeatMarkers` says whether the
    /// store holds beat frames (the beat snap only matches then).
    bool (*matches)(const AICommandText& text, bool hasBeatMarkers) = nullptr;
    void (*run)(InHouseWorkflowRouter& router, const AICommandText& text) = nullptr;
    /// What it reads of a request besides its phrase (its words always include "*").
    AICommandReads reads{"*"};
};

} // namespace oryn
