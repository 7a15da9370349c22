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
// clang-format on

} // namespace

ORYN_COMMANDS(View)
{
    for (const oryn::CommandDescriptor& command : kViewCommands)
        registry.declare(command);
}
