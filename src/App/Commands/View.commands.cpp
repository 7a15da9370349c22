#include "Panels/CommandRegistry.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kViewCommands[] = {
    {.id = "selectTool", .title = "Select Tool", .shortcut = "\"a\""},
    {.id = "trimTool", .title = "Trim Tool", .shortcut = "\"t\""},
    {.id = "bladeTool", .title = "Blade Tool", .shortcut = "\"b\""},
    {.id = "rangeTool", .title = "Range Tool", .shortcut = "\"r\""},
    {.id = "positionTool", .title = "Position Tool", .shortcut = "\"p\""},
    {.id = "zoomTool", .title = "Zoom Tool", .shortcut = "\"z\""},
    {.id = "handTool", .title = "Hand Tool", .shortcut = "\"h\""},
    {.id = "zoomInTimeline", .title = "Zoom In", .shortcut = "Command+\"=\""},
    {.id = "zoomOutTimeline", .title = "Zoom Out", .shortcut = "Command+\"-\""},
    {.id = "fitTimeline", .title = "Fit Timeline", .shortcut = "Shift+\"z\""},
    {.id = "toggleTimelineSnapping", .title = "Snapping"},
    {.id = "toggleTimelineSkimming", .title = "Skimming"},
    {.id = "toggleTimelineAudioSkimming", .title = "Audio Skimming"},
    {.id = "toggleFixedPlayhead", .title = "Fixed Playhead"},
    {.id = "zoomToSelection", .title = "Zoom to Selection", .shortcut = "Option+\"z\""},
    {.id = "toggleGradesBypass", .title = "Bypass All Color Grades", .shortcut = "Shift+Command+\"g\""},
    {.id = "toggleAudioAnimation", .title = "Show Audio Animation", .shortcut = "Option+Shift+\"a\""},
    {.id = "toggleVideoAnimation", .title = "Show Video Animation", .shortcut = "Option+Shift+\"v\""},
    {.id = "toggleInspector", .title = "Show/Hide Inspector", .shortcut = "Command+\"4\""},
    {.id = "toggleTimelineIndex", .title = "Show/Hide Timeline Index", .shortcut = "Shift+Command+\"2\""},
    {.id = "cycleClipHeight", .title = "Cycle Clip Appearance", .shortcut = "Option+Command+\"h\""},
    {.id = "setClipAppearance", .title = "Clip Appearance"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(View)
{
    for (const oryn::CommandDescriptor& command : kViewCommands)
        registry.declare(command);
}
