#include "Panels/CommandRegistry.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kMarkCommands[] = {
    {.id = "playPause", .title = "Play/Pause", .shortcut = "Space"},
    {.id = "reversePlayback", .title = "Reverse Playback", .shortcut = "\"j\""},
    {.id = "pausePlayback", .title = "Pause Playback", .shortcut = "\"k\""},
    {.id = "forwardPlayback", .title = "Forward Playback", .shortcut = "\"l\""},
    {.id = "previousFrame", .title = "Previous Frame", .shortcut = "Left Arrow"},
    {.id = "nextFrame", .title = "Next Frame", .shortcut = "Right Arrow"},
    {.id = "previousTenFrames", .title = "Previous 10 Frames", .shortcut = "Shift+Left Arrow"},
    {.id = "nextTenFrames", .title = "Next 10 Frames", .shortcut = "Shift+Right Arrow"},
    {.id = "jumpToPreviousEdit", .title = "Previous Edit", .shortcut = "Up Arrow"},
    {.id = "jumpToNextEdit", .title = "Next Edit", .shortcut = "Down Arrow"},
    {.id = "setInPoint", .title = "Set In Point", .shortcut = "\"i\""},
    {.id = "setOutPoint", .title = "Set Out Point", .shortcut = "\"o\""},
    {.id = "clearInPoint", .title = "Clear In Point", .shortcut = "Option+Shift+\"i\""},
    {.id = "clearOutPoint", .title = "Clear Out Point", .shortcut = "Option+Shift+\"o\""},
    {.id = "clearIORange", .title = "Clear I/O Range", .shortcut = "Option+\"x\""},
    {.id = "addMarker", .title = "Add Marker", .shortcut = "\"m\""},
    {.id = "nextMarker", .title = "Next Marker", .shortcut = "Option+Command+\".\""},
    {.id = "previousMarker", .title = "Previous Marker", .shortcut = "Option+Command+\",\""},
    {.id = "toggleLoop", .title = "Toggle Loop Playback", .shortcut = "Command+\"l\""},
    {.id = "setLoopToSelection", .title = "Loop Selection", .shortcut = "Shift+Command+\"l\""},
    {.id = "goToInPoint", .title = "Go to In Point", .shortcut = "Shift+\"i\""},
    {.id = "goToOutPoint", .title = "Go to Out Point", .shortcut = "Shift+\"o\""},
    {.id = "matchFrame", .title = "Match Frame", .shortcut = "\"f\""},
    {.id = "goToStart", .title = "Go to Start"},
    {.id = "goToEnd", .title = "Go to End"},
    {.id = "convertMarkerToChapter", .title = "Convert Marker to Chapter"},
    {.id = "convertMarkerToTodo", .title = "Convert Marker to To-Do"},
    {.id = "toggleTodoMarker", .title = "Toggle To-Do Marker"},
    {.id = "deleteIORange", .title = "Delete Range", .shortcut = "Command+Delete"},
    {.id = "liftIORange", .title = "Lift from Range", .shortcut = "Option+Shift+Delete"},
    {.id = "extractIORange", .title = "Extract Range"},
    {.id = "playInToOut", .title = "Play In to Out", .shortcut = "Shift+\"/\""},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Mark)
{
    for (const oryn::CommandDescriptor& command : kMarkCommands)
        registry.declare(command);
}
