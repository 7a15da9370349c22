#pragma once

namespace oryn {

class InHouseWorkflowRouter;
struct AICommandText;

/// One phrase test of the in-house workflow, in table order: the first row whose
/// test holds takes the command and runs its action, whatever the outcome.
struct InHouseWorkflowRow {
    int id = 0;
    /// The phrase test on the normalised text; `hasBeatMarkers` says whether the
    /// store holds beat frames (the beat snap only matches then).
    bool (*matches)(const AICommandText& text, bool hasBeatMarkers) = nullptr;
    void (*run)(InHouseWorkflowRouter& router, const AICommandText& text) = nullptr;
};

} // namespace oryn
