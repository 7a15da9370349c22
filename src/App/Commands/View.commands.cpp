#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kViewCommands[] = {
    {.id = "selectTool", .title = "Select Tool", .shortcut = "\"a\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::select); }},
    {.id = "trimTool", .title = "Trim Tool", .shortcut = "\"t\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::trim); }},
    {.id = "bladeTool", .title = "Blade Tool", .shortcut = "\"b\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::blade); }},
    {.id = "rangeTool", .title = "Range Tool", .shortcut = "\"r\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::range); }},
    {.id = "positionTool", .title = "Position Tool", .shortcut = "\"p\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::position); }},
    {.id = "zoomTool", .title = "Zoom Tool", .shortcut = "\"z\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::zoom); }},
    {.id = "handTool", .title = "Hand Tool", .shortcut = "\"h\"", .run = [](oryn::EditorCommandActions& a) { a.setTool(oryn::EditorTool::hand); }},
    {.id = "zoomInTimeline", .title = "Zoom In", .shortcut = "Command+\"=\"", .run = [](oryn::EditorCommandActions& a) { a.zoomInTimeline(); }},
    {.id = "zoomOutTimeline", .title = "Zoom Out", .shortcut = "Command+\"-\"", .run = [](oryn::EditorCommandActions& a) { a.zoomOutTimeline(); }},
    {.id = "fitTimeline", .title = "Fit Timeline", .shortcut = "Shift+\"z\"", .run = [](oryn::EditorCommandActions& a) { a.fitTimeline(); }},
    {.id = "toggleTimelineSnapping", .title = "Snapping", .run = [](oryn::EditorCommandActions& a) { a.toggleSnapping(); }},
    {.id = "toggleTimelineSkimming", .title = "Skimming", .run = [](oryn::EditorCommandActions& a) { a.toggleSkimming(); }},
    {.id = "toggleTimelineAudioSkimming", .title = "Audio Skimming", .run = [](oryn::EditorCommandActions& a) { a.toggleAudioSkimming(); }},
    {.id = "toggleFixedPlayhead", .title = "Fixed Playhead", .run = [](oryn::EditorCommandActions& a) { a.toggleFixedPlayhead(); }},
    {.id = "zoomToSelection", .title = "Zoom to Selection", .shortcut = "Option+\"z\"", .run = [](oryn::EditorCommandActions& a) { a.zoomToSelection(); }},
    {.id = "toggleGradesBypass", .title = "Bypass All Color Grades", .shortcut = "Shift+Command+\"g\"", .run = [](oryn::EditorCommandActions& a) { a.toggleGradesBypass(); }},
    {.id = "toggleAudioAnimation", .title = "Show Audio Animation", .shortcut = "Option+Shift+\"a\"", .run = [](oryn::EditorCommandActions& a) { a.toggleAudioAnimationWithStatus(); }},
    {.id = "toggleVideoAnimation", .title = "Show Video Animation", .shortcut = "Option+Shift+\"v\"", .run = [](oryn::EditorCommandActions& a) { a.toggleVideoAnimationWithStatus(); }},
    {.id = "toggleInspector", .title = "Show/Hide Inspector", .shortcut = "Command+\"4\"", .run = [](oryn::EditorCommandActions& a) { a.toggleInspector(); }},
    {.id = "toggleTimelineIndex", .title = "Show/Hide Timeline Index", .shortcut = "Shift+Command+\"2\"", .run = [](oryn::EditorCommandActions& a) { a.toggleTimelineIndex(); }},
    {.id = "cycleClipHeight", .title = "Cycle Clip Appearance", .shortcut = "Option+Command+\"h\"", .run = [](oryn::EditorCommandActions& a) { a.cycleClipHeight(); }},
    {.id = "setClipAppearance", .title = "Clip Appearance"},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kViewKeys[] = {
    {.command = "selectTool", .list = oryn::KeyList::shortcutTable, .row = 27, .group = "Tools"},
    {.command = "trimTool", .list = oryn::KeyList::shortcutTable, .row = 28, .group = "Tools"},
    {.command = "bladeTool", .list = oryn::KeyList::shortcutTable, .row = 29, .group = "Tools"},
    {.command = "rangeTool", .list = oryn::KeyList::shortcutTable, .row = 30, .group = "Tools", .name = "Range Select Tool"},
    {.command = "positionTool", .list = oryn::KeyList::shortcutTable, .row = 31, .group = "Tools"},
    {.command = "handTool", .list = oryn::KeyList::shortcutTable, .row = 32, .group = "Tools"},
    {.command = "zoomTool", .list = oryn::KeyList::shortcutTable, .row = 33, .group = "Tools"},
    {.command = "fitTimeline", .list = oryn::KeyList::shortcutTable, .row = 38, .group = "Timeline"},
    {.command = "zoomInTimeline", .list = oryn::KeyList::shortcutTable, .row = 39, .group = "Timeline"},
    {.command = "zoomOutTimeline", .list = oryn::KeyList::shortcutTable, .row = 40, .group = "Timeline"},
    {.command = "zoomToSelection", .list = oryn::KeyList::shortcutTable, .row = 41, .group = "Timeline", .key = "⇧⌘Z"},
    {.command = "toggleTimelineSnapping", .list = oryn::KeyList::shortcutTable, .row = 42, .group = "Timeline", .name = "Toggle Snapping", .key = "N"},
    {.command = "toggleTimelineSkimming", .list = oryn::KeyList::shortcutTable, .row = 43, .group = "Timeline", .name = "Toggle Skimming", .key = ""},
    {.command = "toggleVideoAnimation", .list = oryn::KeyList::shortcutTable, .row = 85, .group = "View", .name = "Show/Hide Video Animation", .key = "⌃V"},
    {.command = "toggleInspector", .list = oryn::KeyList::shortcutTable, .row = 86, .group = "View"},
    {.command = "toggleTimelineIndex", .list = oryn::KeyList::shortcutTable, .row = 87, .group = "View"},
    {.command = "cycleClipHeight", .list = oryn::KeyList::shortcutTable, .row = 88, .group = "View", .key = "⌘⌥H"},
    {.command = "toggleGradesBypass", .list = oryn::KeyList::shortcutTable, .row = 99, .group = "Color", .name = "Toggle Grade Bypass", .key = "⌃G"},
    {.command = "zoomToSelection", .list = oryn::KeyList::shortcutTable, .row = 160, .group = "Misc", .key = "⇧Z"},
    {.command = "selectTool", .list = oryn::KeyList::keyboardHelp, .row = 8, .group = "TOOLS", .name = "Select tool"},
    {.command = "trimTool", .list = oryn::KeyList::keyboardHelp, .row = 9, .group = "TOOLS", .name = "Trim tool"},
    {.command = "bladeTool", .list = oryn::KeyList::keyboardHelp, .row = 10, .group = "TOOLS", .name = "Blade tool"},
    {.command = "rangeTool", .list = oryn::KeyList::keyboardHelp, .row = 11, .group = "TOOLS", .name = "Range select"},
    {.command = "toggleVideoAnimation", .list = oryn::KeyList::keyboardHelp, .row = 12, .group = "TOOLS", .name = "Show / Hide Video Animation strip"},
    {.command = "toggleAudioAnimation", .list = oryn::KeyList::keyboardHelp, .row = 14, .group = "TOOLS", .name = "Show / Hide Audio Animation strip"},
    {.command = "positionTool", .list = oryn::KeyList::keyboardHelp, .row = 16, .group = "TOOLS", .name = "Position tool"},
    {.command = "zoomTool", .list = oryn::KeyList::keyboardHelp, .row = 17, .group = "TOOLS", .name = "Zoom tool"},
    {.command = "handTool", .list = oryn::KeyList::keyboardHelp, .row = 18, .group = "TOOLS", .name = "Hand (scroll)"},
    {.command = "trimTool", .list = oryn::KeyList::keyboardHelp, .row = 54, .group = "TRIM TOOLS", .name = "Trim tool"},
    {.command = "bladeTool", .list = oryn::KeyList::keyboardHelp, .row = 55, .group = "TRIM TOOLS", .name = "Blade tool — cut at click point"},
    {.command = "zoomInTimeline", .list = oryn::KeyList::keyboardHelp, .row = 83, .group = "TIMELINE VIEW", .name = "Zoom in"},
    {.command = "zoomOutTimeline", .list = oryn::KeyList::keyboardHelp, .row = 84, .group = "TIMELINE VIEW", .name = "Zoom out"},
    {.command = "fitTimeline", .list = oryn::KeyList::keyboardHelp, .row = 85, .group = "TIMELINE VIEW", .name = "Fit timeline to window"},
    {.command = "zoomToSelection", .list = oryn::KeyList::keyboardHelp, .row = 86, .group = "TIMELINE VIEW", .name = "Zoom to selection"},
    {.command = "toggleTimelineIndex", .list = oryn::KeyList::keyboardHelp, .row = 89, .group = "TIMELINE VIEW", .name = "Toggle Timeline Index"},
    {.command = "toggleInspector", .list = oryn::KeyList::keyboardCustomizer, .row = 22, .group = "View", .name = "Toggle Inspector", .key = "i", .modifiers = "cmd"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(View)
{
    registry.declare(kViewCommands, kViewKeys);
}
