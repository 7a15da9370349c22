/*
 * Holds a constant table of rows for three key lists and hands it out as one span. The list field
 * says which list a row belongs to and the row field its place there; the gaps are places for rows
 * declared elsewhere. In the customizer, the 23 rows here leave 0, 4, 5, 11 to 15, 22, 25 and 27
 * to the eleven shared actions, 34 in all. Each list has its own key notation: glyphs ("⌥⇧⌘W"),
 * words or mouse gestures ("Ctrl+Alt+Shift+W", "Drag clip edge"), or a key with comma-separated
 * modifiers ("6" with "cmd,ctrl").
 */
#include "Core/Input/KeyListing.h"

namespace oryn {

namespace {

// The rows of the key lists that no command declaration carries, kept here in one
// place: gestures of the mouse and the timecode field, keys that hidden buttons,
// trim sub-modes and the viewer's controls hold without a command, shortcut-table
// rows whose ids no command declares (colour labels, layer moves, trim steps: the
// remap sheet lists them for reference and refuses a key for them), and the
// customizer's reference bindings, whose ids are its own. A row for a declared
// command belongs in that command's declaration instead.
// clang-format off
constexpr KeyListing kKeysWithoutCommand[] = {
    {.command = "trimMinus1", .list = KeyList::shortcutTable, .row = 68, .group = "Editing", .name = "Trim Out-Point −1 Frame", .key = ","},
    {.command = "trimPlus1", .list = KeyList::shortcutTable, .row = 69, .group = "Editing", .name = "Trim Out-Point +1 Frame", .key = "."},
    {.command = "trimMinus5", .list = KeyList::shortcutTable, .row = 70, .group = "Editing", .name = "Trim Out-Point −5 Frames", .key = "⇧,"},
    {.command = "trimPlus5", .list = KeyList::shortcutTable, .row = 71, .group = "Editing", .name = "Trim Out-Point +5 Frames", .key = "⇧."},
    {.command = "nudgeLayerUp", .list = KeyList::shortcutTable, .row = 72, .group = "Editing", .name = "Move Clip to Higher Layer", .key = "⌥⇧⌘↑"},
    {.command = "nudgeLayerDown", .list = KeyList::shortcutTable, .row = 73, .group = "Editing", .name = "Move Clip to Lower Layer", .key = "⌥⇧⌘↓"},
    {.command = "bladeAtInPoint", .list = KeyList::shortcutTable, .row = 74, .group = "Editing", .name = "Blade All at In-Point", .key = "⌥⇧⌘W"},
    {.command = "bladeAtOutPoint", .list = KeyList::shortcutTable, .row = 75, .group = "Editing", .name = "Blade All at Out-Point", .key = "⌥⇧⌘X"},
    {.command = "selectAllOrInRange", .list = KeyList::shortcutTable, .row = 76, .group = "Editing", .name = "Select All / Select in Range", .key = "⌘A"},
    {.command = "findReplaceTitle", .list = KeyList::shortcutTable, .row = 78, .group = "Editing", .name = "Find & Replace Title Text…", .key = "⌘H"},
    {.command = "applyDefaultTransition", .list = KeyList::shortcutTable, .row = 79, .group = "Editing", .name = "Apply Default Transition", .key = "⌘T"},
    {.command = "createStoryline", .list = KeyList::shortcutTable, .row = 80, .group = "Editing", .name = "Create Storyline", .key = "⌘G"},
    {.command = "breakApartStoryline", .list = KeyList::shortcutTable, .row = 81, .group = "Editing", .name = "Break Apart Storyline", .key = ""},
    {.command = "clearColorLabel", .list = KeyList::shortcutTable, .row = 89, .group = "Clips", .name = "Clear Color Label", .key = "⌥⌘0"},
    {.command = "labelRed", .list = KeyList::shortcutTable, .row = 90, .group = "Clips", .name = "Label: Red", .key = "⌥⌘1"},
    {.command = "labelOrange", .list = KeyList::shortcutTable, .row = 91, .group = "Clips", .name = "Label: Orange", .key = "⌥⌘2"},
    {.command = "labelYellow", .list = KeyList::shortcutTable, .row = 92, .group = "Clips", .name = "Label: Yellow", .key = "⌥⌘3"},
    {.command = "labelGreen", .list = KeyList::shortcutTable, .row = 93, .group = "Clips", .name = "Label: Green", .key = "⌥⌘4"},
    {.command = "labelTeal", .list = KeyList::shortcutTable, .row = 94, .group = "Clips", .name = "Label: Teal", .key = "⌥⌘5"},
    {.command = "labelBlue", .list = KeyList::shortcutTable, .row = 95, .group = "Clips", .name = "Label: Blue", .key = "⌥⌘6"},
    {.command = "labelPurple", .list = KeyList::shortcutTable, .row = 96, .group = "Clips", .name = "Label: Purple", .key = "⌥⌘7"},
    {.command = "oscTransformMode", .list = KeyList::shortcutTable, .row = 108, .group = "Viewer", .name = "OSC: Transform Mode", .key = "⌥⇧T"},
    {.command = "oscCropMode", .list = KeyList::shortcutTable, .row = 109, .group = "Viewer", .name = "OSC: Crop Mode", .key = "⌥⇧C"},
    {.command = "oscDistortMode", .list = KeyList::shortcutTable, .row = 110, .group = "Viewer", .name = "OSC: Distort Mode", .key = "⌥⇧D"},
    {.command = "clearRange", .list = KeyList::shortcutTable, .row = 128, .group = "Range", .name = "Clear In/Out Range", .key = "⌥X"},
    {.command = "deleteRange", .list = KeyList::shortcutTable, .row = 129, .group = "Range", .name = "Delete In/Out Range", .key = ""},
    {.list = KeyList::keyboardHelp, .row = 4, .group = "PLAYBACK", .name = "Step one frame", .key = "Left / Right"},
    {.list = KeyList::keyboardHelp, .row = 5, .group = "PLAYBACK", .name = "Step ten frames", .key = "Shift+Left / Shift+Right"},
    {.list = KeyList::keyboardHelp, .row = 6, .group = "PLAYBACK", .name = "Jump to previous / next edit", .key = "Up / Down"},
    {.list = KeyList::keyboardHelp, .row = 7, .group = "PLAYBACK", .name = "Jump to previous / next marker", .key = "Ctrl+Alt+, / Ctrl+Alt+."},
    {.list = KeyList::keyboardHelp, .row = 13, .group = "TOOLS", .name = "Cycle animation parameter (opacity → scale → position…)", .key = "Shift+V"},
    {.list = KeyList::keyboardHelp, .row = 15, .group = "TOOLS", .name = "Cycle audio animation parameter", .key = "Shift+A"},
    {.list = KeyList::keyboardHelp, .row = 25, .group = "EDITING", .name = "Ripple delete", .key = "Backspace"},
    {.list = KeyList::keyboardHelp, .row = 26, .group = "EDITING", .name = "Delete — leave gap", .key = "Alt+Backspace"},
    {.list = KeyList::keyboardHelp, .row = 27, .group = "EDITING", .name = "Jump to previous edit point", .key = "Ctrl+Left"},
    {.list = KeyList::keyboardHelp, .row = 28, .group = "EDITING", .name = "Jump to next edit point", .key = "Ctrl+Right"},
    {.list = KeyList::keyboardHelp, .row = 29, .group = "EDITING", .name = "Nudge selected clips left 1 frame", .key = "Alt+Left"},
    {.list = KeyList::keyboardHelp, .row = 30, .group = "EDITING", .name = "Nudge selected clips right 1 frame", .key = "Alt+Right"},
    {.list = KeyList::keyboardHelp, .row = 31, .group = "EDITING", .name = "Nudge selected clips left 10 frames", .key = "Alt+Shift+Left"},
    {.list = KeyList::keyboardHelp, .row = 32, .group = "EDITING", .name = "Nudge selected clips right 10 frames", .key = "Alt+Shift+Right"},
    {.list = KeyList::keyboardHelp, .row = 51, .group = "THREE-POINT EDIT", .name = "Reveal selected clip in browser", .key = "Shift+F"},
    {.list = KeyList::keyboardHelp, .row = 52, .group = "THREE-POINT EDIT", .name = "Go to start of timeline", .key = "Home"},
    {.list = KeyList::keyboardHelp, .row = 53, .group = "THREE-POINT EDIT", .name = "Go to end of timeline", .key = "End"},
    {.list = KeyList::keyboardHelp, .row = 58, .group = "TRIM TOOLS", .name = "Blade at the In point", .key = "Ctrl+Alt+Shift+W"},
    {.list = KeyList::keyboardHelp, .row = 59, .group = "TRIM TOOLS", .name = "Blade at the Out point", .key = "Ctrl+Alt+Shift+X"},
    {.list = KeyList::keyboardHelp, .row = 64, .group = "TRIM TOOLS", .name = "Ripple sub-mode — extend/shrink, shift downstream", .key = "Shift+R"},
    {.list = KeyList::keyboardHelp, .row = 65, .group = "TRIM TOOLS", .name = "Roll sub-mode — move edit point between adjacent clips", .key = "Shift+T"},
    {.list = KeyList::keyboardHelp, .row = 66, .group = "TRIM TOOLS", .name = "Slip sub-mode — shift source content, keep timeline position", .key = "Shift+Y"},
    {.list = KeyList::keyboardHelp, .row = 67, .group = "TRIM TOOLS", .name = "Slide sub-mode — move clip, ripple neighbors", .key = "Shift+U"},
    {.list = KeyList::keyboardHelp, .row = 68, .group = "TRIM TOOLS", .name = "Apply the default transition to the selection", .key = "Ctrl+Shift+T"},
    {.list = KeyList::keyboardHelp, .row = 69, .group = "TRIM TOOLS", .name = "J-Cut / L-Cut / Compound clip / Transition", .key = "Right-click clip"},
    {.list = KeyList::keyboardHelp, .row = 70, .group = "TRIM TOOLS", .name = "Trim (mode-aware: Ripple / Roll / Slip / Slide)", .key = "Drag clip edge"},
    {.list = KeyList::keyboardHelp, .row = 71, .group = "TRIM TOOLS", .name = "Edit marker name and color", .key = "Double-click marker"},
    {.list = KeyList::keyboardHelp, .row = 76, .group = "COLOR", .name = "Paste effects", .key = "Ctrl+Alt+P"},
    {.list = KeyList::keyboardHelp, .row = 77, .group = "COLOR", .name = "Remove all effects", .key = "Ctrl+Alt+Shift+Backspace"},
    {.list = KeyList::keyboardHelp, .row = 78, .group = "COLOR", .name = "Turn all effects on / off", .key = "Alt+Shift+U"},
    {.list = KeyList::keyboardHelp, .row = 79, .group = "COLOR", .name = "Viewer: transform controls", .key = "Alt+Shift+T"},
    {.list = KeyList::keyboardHelp, .row = 80, .group = "COLOR", .name = "Viewer: crop controls", .key = "Alt+Shift+C"},
    {.list = KeyList::keyboardHelp, .row = 81, .group = "COLOR", .name = "Viewer: distort controls", .key = "Alt+Shift+D"},
    {.list = KeyList::keyboardHelp, .row = 82, .group = "COLOR", .name = "Find and replace title text", .key = "Ctrl+H"},
    {.list = KeyList::keyboardHelp, .row = 87, .group = "TIMELINE VIEW", .name = "Toggle snapping", .key = "N"},
    {.list = KeyList::keyboardHelp, .row = 90, .group = "TIMELINE VIEW", .name = "Deselect all clips", .key = "Ctrl+Shift+A"},
    {.list = KeyList::keyboardHelp, .row = 92, .group = "TIMELINE VIEW", .name = "Jump to previous edit point", .key = ";"},
    {.list = KeyList::keyboardHelp, .row = 93, .group = "TIMELINE VIEW", .name = "Jump to next edit point", .key = "'"},
    {.list = KeyList::keyboardHelp, .row = 96, .group = "TIMELINE VIEW", .name = "Type a timecode to jump to that position", .key = "Click timecode"},
    {.list = KeyList::keyboardHelp, .row = 102, .group = "AI", .name = "Open AI inspector panel", .key = "Ctrl+Alt+O"},
    {.list = KeyList::keyboardHelp, .row = 107, .group = "PANELS AND VIEWERS", .name = "Comparison viewer", .key = "Ctrl+Alt+Shift+6"},
    {.list = KeyList::keyboardHelp, .row = 108, .group = "PANELS AND VIEWERS", .name = "Angle viewer (multicam angle editor)", .key = "Ctrl+Alt+Shift+M"},
    {.list = KeyList::keyboardHelp, .row = 130, .group = "PANELS AND VIEWERS", .name = "Move clip to a higher layer", .key = "Ctrl+Alt+Shift+Up"},
    {.list = KeyList::keyboardHelp, .row = 131, .group = "PANELS AND VIEWERS", .name = "Move clip to a lower layer", .key = "Ctrl+Alt+Shift+Down"},
    {.command = "playReverse", .list = KeyList::keyboardCustomizer, .row = 1, .group = "Playback", .name = "Play Reverse", .key = "j"},
    {.command = "stepForward", .list = KeyList::keyboardCustomizer, .row = 2, .group = "Playback", .name = "Step Forward", .key = "Right"},
    {.command = "stepBackward", .list = KeyList::keyboardCustomizer, .row = 3, .group = "Playback", .name = "Step Back", .key = "Left"},
    {.command = "playFullscreen", .list = KeyList::keyboardCustomizer, .row = 6, .group = "Playback", .name = "Play Fullscreen", .key = "F", .modifiers = "shift"},
    {.command = "blade", .list = KeyList::keyboardCustomizer, .row = 7, .group = "Editing", .name = "Blade (Cut)", .key = "b"},
    {.command = "select", .list = KeyList::keyboardCustomizer, .row = 8, .group = "Editing", .name = "Select Tool", .key = "a"},
    {.command = "trim", .list = KeyList::keyboardCustomizer, .row = 9, .group = "Editing", .name = "Trim Tool", .key = "t"},
    {.command = "rippleDelete", .list = KeyList::keyboardCustomizer, .row = 10, .group = "Editing", .name = "Ripple Delete", .key = "Delete", .modifiers = "cmd"},
    {.command = "nudgeLeft", .list = KeyList::keyboardCustomizer, .row = 16, .group = "Editing", .name = "Nudge Left 1 Frame", .key = "Left", .modifiers = "opt"},
    {.command = "nudgeRight", .list = KeyList::keyboardCustomizer, .row = 17, .group = "Editing", .name = "Nudge Right 1 Frame", .key = "Right", .modifiers = "opt"},
    {.command = "zoomIn", .list = KeyList::keyboardCustomizer, .row = 18, .group = "View", .name = "Zoom In Timeline", .key = "=", .modifiers = "cmd"},
    {.command = "zoomOut", .list = KeyList::keyboardCustomizer, .row = 19, .group = "View", .name = "Zoom Out Timeline", .key = "-", .modifiers = "cmd"},
    {.command = "zoomToFit", .list = KeyList::keyboardCustomizer, .row = 20, .group = "View", .name = "Zoom to Fit", .key = "z", .modifiers = "shift"},
    {.command = "showVideoScopes", .list = KeyList::keyboardCustomizer, .row = 21, .group = "View", .name = "Show Video Scopes", .key = "y"},
    {.command = "toggleBrowser", .list = KeyList::keyboardCustomizer, .row = 23, .group = "View", .name = "Toggle Browser", .key = "b", .modifiers = "cmd"},
    {.command = "comparisonViewer", .list = KeyList::keyboardCustomizer, .row = 24, .group = "View", .name = "Comparison Viewer", .key = "6", .modifiers = "cmd,ctrl"},
    {.command = "addChapter", .list = KeyList::keyboardCustomizer, .row = 26, .group = "Markers", .name = "Add Chapter Marker", .key = "m", .modifiers = "shift"},
    {.command = "prevMarker", .list = KeyList::keyboardCustomizer, .row = 28, .group = "Markers", .name = "Go to Previous Marker", .key = "p", .modifiers = "ctrl"},
    {.command = "aiRemoveSilence", .list = KeyList::keyboardCustomizer, .row = 29, .group = "AI", .name = "Remove Silences", .key = "1", .modifiers = "cmd,opt"},
    {.command = "aiColorGrade", .list = KeyList::keyboardCustomizer, .row = 30, .group = "AI", .name = "Auto Color Grade", .key = "2", .modifiers = "cmd,opt"},
    {.command = "aiBRoll", .list = KeyList::keyboardCustomizer, .row = 31, .group = "AI", .name = "Insert B-Roll", .key = "3", .modifiers = "cmd,opt"},
    {.command = "aiBeatSync", .list = KeyList::keyboardCustomizer, .row = 32, .group = "AI", .name = "Beat Sync", .key = "4", .modifiers = "cmd,opt"},
    {.command = "aiExportCheck", .list = KeyList::keyboardCustomizer, .row = 33, .group = "AI", .name = "Export Readiness Check", .key = "5", .modifiers = "cmd,opt"},
};
// clang-format on

} // namespace

// Returns the three lists together, so a caller has to filter by list and place rows by their row
// number, not by their index: the first element has row 68. The array has static storage, so the
// span and its elements stay valid for the whole run and nothing is copied. An empty key, as for
// "breakApartStoryline", means the row has none, and the help rows carry no command. Some actions
// appear in more than one list, such as Blade at the In point, and a changed key must be edited in
// each.
std::span<const KeyListing> keysWithoutCommand()
{
    return kKeysWithoutCommand;
}

} // namespace oryn
