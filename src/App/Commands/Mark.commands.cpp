#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kMarkCommands[] = {
    {.id = "playPause", .title = "Play/Pause", .shortcut = "Space", .run = [](oryn::EditorCommandActions& a) { a.playPause(); }},
    {.id = "reversePlayback", .title = "Reverse Playback", .shortcut = "\"j\"", .run = [](oryn::EditorCommandActions& a) { a.reversePlayback(); }},
    {.id = "pausePlayback", .title = "Pause Playback", .shortcut = "\"k\"", .run = [](oryn::EditorCommandActions& a) { a.pausePlayback(); }},
    {.id = "forwardPlayback", .title = "Forward Playback", .shortcut = "\"l\"", .run = [](oryn::EditorCommandActions& a) { a.forwardPlayback(); }},
    {.id = "previousFrame", .title = "Previous Frame", .shortcut = "Left Arrow", .run = [](oryn::EditorCommandActions& a) { a.previousFrame(); }},
    {.id = "nextFrame", .title = "Next Frame", .shortcut = "Right Arrow", .run = [](oryn::EditorCommandActions& a) { a.nextFrame(); }},
    {.id = "previousTenFrames", .title = "Previous 10 Frames", .shortcut = "Shift+Left Arrow", .run = [](oryn::EditorCommandActions& a) { a.previousTenFrames(); }},
    {.id = "nextTenFrames", .title = "Next 10 Frames", .shortcut = "Shift+Right Arrow", .run = [](oryn::EditorCommandActions& a) { a.nextTenFrames(); }},
    {.id = "jumpToPreviousEdit", .title = "Previous Edit", .shortcut = "Up Arrow", .run = [](oryn::EditorCommandActions& a) { a.jumpToPreviousEdit(); }},
    {.id = "jumpToNextEdit", .title = "Next Edit", .shortcut = "Down Arrow", .run = [](oryn::EditorCommandActions& a) { a.jumpToNextEdit(); }},
    {.id = "setInPoint", .title = "Set In Point", .shortcut = "\"i\"", .run = [](oryn::EditorCommandActions& a) { a.setInPoint(); }},
    {.id = "setOutPoint", .title = "Set Out Point", .shortcut = "\"o\"", .run = [](oryn::EditorCommandActions& a) { a.setOutPoint(); }},
    {.id = "clearInPoint", .title = "Clear In Point", .shortcut = "Option+Shift+\"i\"", .run = [](oryn::EditorCommandActions& a) { a.clearInPoint(); }},
    {.id = "clearOutPoint", .title = "Clear Out Point", .shortcut = "Option+Shift+\"o\"", .run = [](oryn::EditorCommandActions& a) { a.clearOutPoint(); }},
    {.id = "clearIORange", .title = "Clear I/O Range", .shortcut = "Option+\"x\"", .run = [](oryn::EditorCommandActions& a) { a.clearIORange(); }},
    {.id = "addMarker", .title = "Add Marker", .shortcut = "\"m\"", .run = [](oryn::EditorCommandActions& a) { a.addMarker(); }},
    {.id = "nextMarker", .title = "Next Marker", .shortcut = "Option+Command+\".\"", .run = [](oryn::EditorCommandActions& a) { a.nextMarker(); }},
    {.id = "previousMarker", .title = "Previous Marker", .shortcut = "Option+Command+\",\"", .run = [](oryn::EditorCommandActions& a) { a.previousMarker(); }},
    {.id = "toggleLoop", .title = "Toggle Loop Playback", .shortcut = "Command+\"l\"", .run = [](oryn::EditorCommandActions& a) { a.toggleLoop(); }},
    {.id = "setLoopToSelection", .title = "Loop Selection", .shortcut = "Shift+Command+\"l\"", .run = [](oryn::EditorCommandActions& a) { a.setLoopToSelection(); }},
    {.id = "goToInPoint", .title = "Go to In Point", .shortcut = "Shift+\"i\"", .run = [](oryn::EditorCommandActions& a) { a.goToInPoint(); }},
    {.id = "goToOutPoint", .title = "Go to Out Point", .shortcut = "Shift+\"o\"", .run = [](oryn::EditorCommandActions& a) { a.goToOutPoint(); }},
    {.id = "matchFrame", .title = "Match Frame", .shortcut = "\"f\""},
    {.id = "goToStart", .title = "Go to Start", .run = [](oryn::EditorCommandActions& a) { a.goToStart(); }},
    {.id = "goToEnd", .title = "Go to End"},
    {.id = "convertMarkerToChapter", .title = "Convert Marker to Chapter", .run = [](oryn::EditorCommandActions& a) { a.convertMarkerToChapter(); }},
    {.id = "convertMarkerToTodo", .title = "Convert Marker to To-Do", .run = [](oryn::EditorCommandActions& a) { a.convertMarkerToTodo(); }},
    {.id = "toggleTodoMarker", .title = "Toggle To-Do Marker", .run = [](oryn::EditorCommandActions& a) { a.toggleTodoMarker(); }},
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
