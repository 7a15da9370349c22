/*
 * Describes the clip-editing commands as one compile-time table and hands them to the command
 * registry one row at a time. A row ties a string id to a title and, where present, a shortcut and
 * a lambda that calls a method on the editor object passed to it. The lambdas capture nothing, so
 * the table holds no editor state and the target is chosen by whoever makes the call. Rows such as
 * bladeAtPlayhead have no lambda and contribute just their id and texts. No key-list rows
 * accompany this group, which is why it uses the one-argument form of declare.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kClipCommands[] = {
    {.id = "bladeAtPlayhead", .title = "Blade at Playhead", .shortcut = "Command+\"b\""},
    {.id = "deleteSelectionKeepGap", .title = "Delete (Keep Gap)"},
    {.id = "addGapClip", .title = "Add Gap", .shortcut = "Option+Command+\"g\""},
    {.id = "nudgeLeft1", .title = "Nudge Left 1 Frame", .shortcut = "\",\"", .run = [](oryn::EditorCommandActions& a) { a.nudgeSelectedClips(-1); }},
    {.id = "nudgeRight1", .title = "Nudge Right 1 Frame", .shortcut = "\".\"", .run = [](oryn::EditorCommandActions& a) { a.nudgeSelectedClips(1); }},
    {.id = "nudgeLeft10", .title = "Nudge Left 10 Frames", .shortcut = "Shift+\",\"", .run = [](oryn::EditorCommandActions& a) { a.nudgeSelectedClips(-10); }},
    {.id = "nudgeRight10", .title = "Nudge Right 10 Frames", .shortcut = "Shift+\".\"", .run = [](oryn::EditorCommandActions& a) { a.nudgeSelectedClips(10); }},
    {.id = "selectPreviousClip", .title = "Select Previous Clip", .shortcut = "\"[\"", .run = [](oryn::EditorCommandActions& a) { a.selectPreviousClip(); }},
    {.id = "selectNextClip", .title = "Select Next Clip", .shortcut = "\"]\"", .run = [](oryn::EditorCommandActions& a) { a.selectNextClip(); }},
    {.id = "selectAllClipsInLane", .title = "Select All in Lane", .shortcut = "Shift+\"[\"", .run = [](oryn::EditorCommandActions& a) { a.selectAllClipsInLane(); }},
    {.id = "toggleClipDisabled", .title = "Toggle Clip Enabled", .shortcut = "\"v\"", .run = [](oryn::EditorCommandActions& a) { a.toggleClipDisabled(); }},
    {.id = "toggleClipMute", .title = "Toggle Mute", .shortcut = "Option+Shift+\"m\"", .run = [](oryn::EditorCommandActions& a) { a.toggleClipMute(); }},
    {.id = "toggleClipSolo", .title = "Toggle Solo", .shortcut = "Option+Shift+\"s\"", .run = [](oryn::EditorCommandActions& a) { a.toggleClipSolo(); }},
    {.id = "copyClipAttributes", .title = "Copy Attributes", .shortcut = "Option+Shift+Command+\"c\"", .run = [](oryn::EditorCommandActions& a) { a.copyClipAttributes(); }},
    {.id = "pasteClipAttributes", .title = "Paste Attributes", .run = [](oryn::EditorCommandActions& a) { a.pasteClipAttributes(); }},
    {.id = "appendToTimeline", .title = "Append to Timeline", .shortcut = "\"e\""},
    {.id = "insertAtPlayhead", .title = "Insert at Playhead", .shortcut = "\"w\""},
    {.id = "overwriteToTimeline", .title = "Overwrite at Playhead", .shortcut = "\"d\""},
    {.id = "fitToFill", .title = "Fit to Fill", .shortcut = "Shift+\"d\""},
    {.id = "connectToStoryline", .title = "Connect to Primary Storyline", .shortcut = "\"q\""},
    {.id = "revealInBrowser", .title = "Reveal in Browser"},
    {.id = "makeCompoundClip", .title = "New Compound Clip", .shortcut = "Option+\"g\"", .run = [](oryn::EditorCommandActions& a) { a.makeCompoundClip(); }},
    {.id = "breakApartCompoundClip", .title = "Break Apart Compound Clip", .shortcut = "Option+Shift+Command+\"g\"", .run = [](oryn::EditorCommandActions& a) { a.breakApartCompoundClip(); }},
    {.id = "enterCompoundClip", .title = "Open in Timeline", .shortcut = "Option+Command+\"e\"", .run = [](oryn::EditorCommandActions& a) { a.enterCompoundClip(); }},
    {.id = "exitCompoundClip", .title = "Exit Compound Clip", .shortcut = "Option+Shift+Command+\"e\"", .run = [](oryn::EditorCommandActions& a) { a.exitCompoundClip(); }},
    {.id = "bladeAllAtPlayhead", .title = "Blade All at Playhead", .shortcut = "Shift+Command+\"b\""},
    {.id = "joinClipsAtPlayhead", .title = "Join Clips at Playhead", .shortcut = "Shift+Command+\"j\""},
    {.id = "changeDuration", .title = "Change Duration…", .shortcut = "Shift+Command+\"d\""},
    {.id = "addAdjustmentLayer", .title = "Add Adjustment Layer", .shortcut = "Option+Command+\"a\""},
    {.id = "trimToSelection", .title = "Trim to Selection", .shortcut = "Option+Command+\"x\""},
    {.id = "soloSelectedClip", .title = "Solo", .shortcut = "Option+\"s\""},
    {.id = "expandAudioInTimeline", .title = "Expand Audio", .shortcut = "\"s\""},
    {.id = "collapseAudioInTimeline", .title = "Collapse Audio", .shortcut = "Shift+\"s\""},
    {.id = "selectClipsToEnd", .title = "Select to End of Storyline", .shortcut = "Shift+Command+Right Arrow"},
    {.id = "selectClipsBefore", .title = "Select to Beginning of Storyline", .shortcut = "Shift+Command+Left Arrow"},
    {.id = "overwriteWithGap", .title = "Overwrite with Gap", .shortcut = "Option+Delete"},
    {.id = "liftFromStoryline", .title = "Lift from Storyline", .shortcut = "Option+Command+Delete"},
    {.id = "insertGap", .title = "Insert Gap", .shortcut = "Option+\"w\"", .run = [](oryn::EditorCommandActions& a) { a.insertGapAtPlayhead(); }},
    {.id = "promoteToStoryline", .title = "Promote to Primary Storyline", .shortcut = "Option+\"q\""},
    {.id = "demoteFromStoryline", .title = "Demote to Connected Clip", .shortcut = "Option+Shift+\"q\""},
    {.id = "createMulticamClip", .title = "Create Multicam Clip"},
    {.id = "openAngleEditor", .title = "Open in Angle Editor"},
    {.id = "pickNextAuditionTake", .title = "Next Pick", .shortcut = "\"y\""},
    {.id = "pickPrevAuditionTake", .title = "Previous Pick", .shortcut = "Option+Shift+\"y\""},
    {.id = "finalizeAudition", .title = "Finalize Audition", .shortcut = "Option+\"y\""},
    {.id = "addToAudition", .title = "Create Audition", .shortcut = "Option+Command+\"y\""},
    {.id = "showRetimeEditor", .title = "Show Retime Editor", .shortcut = "Option+Command+\"r\""},
    {.id = "resetSpeed", .title = "Reset Speed", .shortcut = "Option+\"r\""},
    {.id = "holdFrame", .title = "Hold Frame", .shortcut = "Option+Shift+\"h\""},
    {.id = "setSpeed50", .title = "50% Speed"},
    {.id = "setSpeed200", .title = "200% Speed"},
    {.id = "setSpeedCustom", .title = "Custom Speed…", .shortcut = "Option+Command+\"j\""},
    {.id = "reverseClip", .title = "Reverse Clip"},
    {.id = "analyzeObjectTracker", .title = "Analyze with Object Tracker", .shortcut = "Option+\"t\""},
    {.id = "synchronizeClips", .title = "Synchronize Clips…"},
    {.id = "extendEdit", .title = "Extend Edit", .shortcut = "Shift+\"x\""},
    {.id = "addCrossDissolve", .title = "Add Cross Dissolve", .shortcut = "Command+\"t\""},
};
// clang-format on

} // namespace

// The braces below are the body that the macro introduces for the Clip group; registry is not
// declared in the body, so it has to come from the macro or the headers. Some rows share one
// method and differ by argument: nudgeLeft10 passes -10 and nudgeRight1 passes 1 to
// nudgeSelectedClips, so the sign gives the direction and the size gives the frames. An id need
// not match its method either: insertGap calls insertGapAtPlayhead, while addGapClip is a separate
// id with a different shortcut and no lambda. Renaming a method therefore leaves the ids alone.
ORYN_COMMANDS(Clip)
{
    // Rows are declared in table order, from bladeAtPlayhead to addCrossDissolve, and the loop
    // takes its length from the array, so a new row needs no other change here. The reference
    // avoids a copy in the loop and names an element with static storage, which outlives the call.
    // Shortcuts put a character key in its own quotes and a named key bare, as in Shift+"d"
    // against Option+Delete. Modifiers alone separate many rows: "d" is overwriteToTimeline,
    // Shift+"d" is fitToFill and Shift+Command+"d" is changeDuration, so compare the full string
    // before assigning a key.
    for (const oryn::CommandDescriptor& command : kClipCommands)
        registry.declare(command);
}
