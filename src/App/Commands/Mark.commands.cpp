/*
 * Declares the transport, playhead, in/out range, loop and marker commands, and places them in the
 * three key lists. Every row carries its own call, either as .run on EditorCommandActions or as
 * .handler on a more specific object. Range deletion, lifting and extraction go to
 * TimelineEditActions, matchFrame and goToEnd to PlayheadEditHandlers, and playInToOut to
 * PrecisionEditHandlers. The listings repeat the ids with wording and grouping suited to each
 * list, and one registry call takes both tables.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/PlayheadEditHandlers.h"
#include "App/Editor/PrecisionEditHandlers.h"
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
    {.id = "addMarker", .title = "Add Marker", .shortcut = "\"m\"", .run = [](oryn::EditorCommandActions& a) { a.addMarker(); }, .gives = oryn::DeclaredResult::Kind::sameOutput},
    {.id = "nextMarker", .title = "Next Marker", .shortcut = "Option+Command+\".\"", .run = [](oryn::EditorCommandActions& a) { a.nextMarker(); }},
    {.id = "previousMarker", .title = "Previous Marker", .shortcut = "Option+Command+\",\"", .run = [](oryn::EditorCommandActions& a) { a.previousMarker(); }},
    {.id = "toggleLoop", .title = "Toggle Loop Playback", .shortcut = "Command+\"l\"", .run = [](oryn::EditorCommandActions& a) { a.toggleLoop(); }},
    {.id = "setLoopToSelection", .title = "Loop Selection", .shortcut = "Shift+Command+\"l\"", .run = [](oryn::EditorCommandActions& a) { a.setLoopToSelection(); }},
    {.id = "goToInPoint", .title = "Go to In Point", .shortcut = "Shift+\"i\"", .run = [](oryn::EditorCommandActions& a) { a.goToInPoint(); }},
    {.id = "goToOutPoint", .title = "Go to Out Point", .shortcut = "Shift+\"o\"", .run = [](oryn::EditorCommandActions& a) { a.goToOutPoint(); }},
    {.id = "matchFrame", .title = "Match Frame", .shortcut = "\"f\"", .handler = [](oryn::PlayheadEditHandlers& h) { h.performMatchFrame(); }},
    {.id = "goToStart", .title = "Go to Start", .run = [](oryn::EditorCommandActions& a) { a.goToStart(); }},
    {.id = "goToEnd", .title = "Go to End", .handler = [](oryn::PlayheadEditHandlers& h) { h.goToEnd(); }},
    {.id = "convertMarkerToChapter", .title = "Convert Marker to Chapter", .run = [](oryn::EditorCommandActions& a) { a.convertMarkerToChapter(); }},
    {.id = "convertMarkerToTodo", .title = "Convert Marker to To-Do", .run = [](oryn::EditorCommandActions& a) { a.convertMarkerToTodo(); }},
    {.id = "toggleTodoMarker", .title = "Toggle To-Do Marker", .run = [](oryn::EditorCommandActions& a) { a.toggleTodoMarker(); }},
    {.id = "deleteIORange", .title = "Delete Range", .shortcut = "Command+Delete", .handler = [](oryn::TimelineEditActions& a) { a.deleteIORange(); }},
    {.id = "liftIORange", .title = "Lift from Range", .shortcut = "Option+Shift+Delete", .handler = [](oryn::TimelineEditActions& a) { a.liftIORange(); }},
    {.id = "extractIORange", .title = "Extract Range", .handler = [](oryn::TimelineEditActions& a) { a.extractIORange(); }},
    {.id = "playInToOut", .title = "Play In to Out", .shortcut = "Shift+\"/\"", .handler = [](oryn::PrecisionEditHandlers& h) { h.playInToOut(); }},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kMarkKeys[] = {
    {.command = "playPause", .list = oryn::KeyList::shortcutTable, .row = 15, .group = "Playback", .name = "Play / Pause"},
    {.command = "reversePlayback", .list = oryn::KeyList::shortcutTable, .row = 16, .group = "Playback"},
    {.command = "pausePlayback", .list = oryn::KeyList::shortcutTable, .row = 17, .group = "Playback", .name = "Pause"},
    {.command = "forwardPlayback", .list = oryn::KeyList::shortcutTable, .row = 18, .group = "Playback", .name = "Play Forward"},
    {.command = "previousFrame", .list = oryn::KeyList::shortcutTable, .row = 19, .group = "Playback"},
    {.command = "nextFrame", .list = oryn::KeyList::shortcutTable, .row = 20, .group = "Playback"},
    {.command = "previousTenFrames", .list = oryn::KeyList::shortcutTable, .row = 21, .group = "Playback", .name = "Back 10 Frames"},
    {.command = "nextTenFrames", .list = oryn::KeyList::shortcutTable, .row = 22, .group = "Playback", .name = "Forward 10 Frames"},
    {.command = "goToStart", .list = oryn::KeyList::shortcutTable, .row = 23, .group = "Playback", .key = "↖"},
    {.command = "goToEnd", .list = oryn::KeyList::shortcutTable, .row = 24, .group = "Playback", .key = "↘"},
    {.command = "toggleLoop", .list = oryn::KeyList::shortcutTable, .row = 25, .group = "Playback", .name = "Toggle Loop", .key = "⇧L"},
    {.command = "playInToOut", .list = oryn::KeyList::shortcutTable, .row = 26, .group = "Playback"},
    {.command = "addMarker", .list = oryn::KeyList::shortcutTable, .row = 36, .group = "Timeline"},
    {.command = "nextMarker", .list = oryn::KeyList::shortcutTable, .row = 37, .group = "Timeline", .key = "⇧M"},
    {.command = "jumpToPreviousEdit", .list = oryn::KeyList::shortcutTable, .row = 44, .group = "Timeline", .name = "Previous Edit Point", .key = "["},
    {.command = "jumpToNextEdit", .list = oryn::KeyList::shortcutTable, .row = 45, .group = "Timeline", .name = "Next Edit Point", .key = "]"},
    {.command = "setInPoint", .list = oryn::KeyList::shortcutTable, .row = 46, .group = "Timeline"},
    {.command = "setOutPoint", .list = oryn::KeyList::shortcutTable, .row = 47, .group = "Timeline"},
    {.command = "clearInPoint", .list = oryn::KeyList::shortcutTable, .row = 48, .group = "Timeline", .key = "⌥I"},
    {.command = "clearOutPoint", .list = oryn::KeyList::shortcutTable, .row = 49, .group = "Timeline", .key = "⌥O"},
    {.command = "clearIORange", .list = oryn::KeyList::shortcutTable, .row = 50, .group = "Timeline", .name = "Clear In & Out"},
    {.command = "deleteIORange", .list = oryn::KeyList::shortcutTable, .row = 51, .group = "Timeline", .name = "Delete Range (Ripple)"},
    {.command = "liftIORange", .list = oryn::KeyList::shortcutTable, .row = 52, .group = "Timeline", .name = "Lift Range (Leave Gap)", .key = "⌥⌫"},
    {.command = "extractIORange", .list = oryn::KeyList::shortcutTable, .row = 53, .group = "Timeline", .name = "Extract Range (Close Gap)", .key = ""},
    {.command = "goToInPoint", .list = oryn::KeyList::shortcutTable, .row = 82, .group = "Editing"},
    {.command = "goToOutPoint", .list = oryn::KeyList::shortcutTable, .row = 83, .group = "Editing"},
    {.command = "setInPoint", .list = oryn::KeyList::shortcutTable, .row = 126, .group = "Range"},
    {.command = "setOutPoint", .list = oryn::KeyList::shortcutTable, .row = 127, .group = "Range"},
    {.command = "addMarker", .list = oryn::KeyList::shortcutTable, .row = 130, .group = "Markers"},
    {.command = "nextMarker", .list = oryn::KeyList::shortcutTable, .row = 131, .group = "Markers", .name = "Go to Next Marker", .key = "⌃'"},
    {.command = "previousMarker", .list = oryn::KeyList::shortcutTable, .row = 132, .group = "Markers", .name = "Go to Previous Marker", .key = "⌃;"},
    {.command = "convertMarkerToChapter", .list = oryn::KeyList::shortcutTable, .row = 133, .group = "Markers", .name = "Convert to Chapter Marker", .key = ""},
    {.command = "convertMarkerToTodo", .list = oryn::KeyList::shortcutTable, .row = 134, .group = "Markers", .name = "Convert to To-Do Marker"},
    {.command = "toggleTodoMarker", .list = oryn::KeyList::shortcutTable, .row = 135, .group = "Markers", .name = "Toggle To-Do Done"},
    {.command = "matchFrame", .list = oryn::KeyList::shortcutTable, .row = 147, .group = "Navigate"},
    {.command = "goToStart", .list = oryn::KeyList::shortcutTable, .row = 149, .group = "Navigate", .name = "Go to Timeline Start", .key = "↖"},
    {.command = "goToEnd", .list = oryn::KeyList::shortcutTable, .row = 150, .group = "Navigate", .name = "Go to Timeline End", .key = "↘"},
    {.command = "playPause", .list = oryn::KeyList::keyboardHelp, .row = 0, .group = "PLAYBACK", .name = "Play / Pause"},
    {.command = "forwardPlayback", .list = oryn::KeyList::keyboardHelp, .row = 1, .group = "PLAYBACK", .name = "Play forward (tap to accelerate: 2×, 4×)"},
    {.command = "pausePlayback", .list = oryn::KeyList::keyboardHelp, .row = 2, .group = "PLAYBACK", .name = "Pause"},
    {.command = "reversePlayback", .list = oryn::KeyList::keyboardHelp, .row = 3, .group = "PLAYBACK", .name = "Play reverse"},
    {.command = "addMarker", .list = oryn::KeyList::keyboardHelp, .row = 37, .group = "EDITING", .name = "Add marker at playhead"},
    {.command = "toggleLoop", .list = oryn::KeyList::keyboardHelp, .row = 44, .group = "EDITING", .name = "Toggle loop playback"},
    {.command = "setLoopToSelection", .list = oryn::KeyList::keyboardHelp, .row = 45, .group = "EDITING", .name = "Loop selected clips"},
    {.command = "matchFrame", .list = oryn::KeyList::keyboardHelp, .row = 50, .group = "THREE-POINT EDIT", .name = "Match frame — reveal source in browser"},
    {.command = "goToInPoint", .list = oryn::KeyList::keyboardHelp, .row = 94, .group = "TIMELINE VIEW", .name = "Jump playhead to In point"},
    {.command = "goToOutPoint", .list = oryn::KeyList::keyboardHelp, .row = 95, .group = "TIMELINE VIEW", .name = "Jump playhead to Out point"},
    {.command = "addMarker", .list = oryn::KeyList::keyboardHelp, .row = 132, .group = "MARKERS", .name = "Add marker at playhead"},
    {.command = "nextMarker", .list = oryn::KeyList::keyboardHelp, .row = 133, .group = "MARKERS", .name = "Next marker"},
    {.command = "previousMarker", .list = oryn::KeyList::keyboardHelp, .row = 134, .group = "MARKERS", .name = "Previous marker"},
    {.command = "setInPoint", .list = oryn::KeyList::keyboardHelp, .row = 135, .group = "MARKERS", .name = "Set In Point"},
    {.command = "setOutPoint", .list = oryn::KeyList::keyboardHelp, .row = 136, .group = "MARKERS", .name = "Set Out Point"},
    {.command = "clearInPoint", .list = oryn::KeyList::keyboardHelp, .row = 137, .group = "MARKERS", .name = "Clear In Point"},
    {.command = "clearOutPoint", .list = oryn::KeyList::keyboardHelp, .row = 138, .group = "MARKERS", .name = "Clear Out Point"},
    {.command = "clearIORange", .list = oryn::KeyList::keyboardHelp, .row = 139, .group = "MARKERS", .name = "Clear I/O Range"},
    {.command = "playPause", .list = oryn::KeyList::keyboardCustomizer, .row = 0, .group = "Playback", .name = "Play / Pause", .key = "Space"},
    {.command = "goToStart", .list = oryn::KeyList::keyboardCustomizer, .row = 4, .group = "Playback", .name = "Go to Start", .key = "Home"},
    {.command = "goToEnd", .list = oryn::KeyList::keyboardCustomizer, .row = 5, .group = "Playback", .name = "Go to End", .key = "End"},
    {.command = "setInPoint", .list = oryn::KeyList::keyboardCustomizer, .row = 12, .group = "Editing", .name = "Set In Point", .key = "i"},
    {.command = "setOutPoint", .list = oryn::KeyList::keyboardCustomizer, .row = 13, .group = "Editing", .name = "Set Out Point", .key = "o"},
    {.command = "addMarker", .list = oryn::KeyList::keyboardCustomizer, .row = 25, .group = "Markers", .name = "Add Marker", .key = "m"},
    {.command = "nextMarker", .list = oryn::KeyList::keyboardCustomizer, .row = 27, .group = "Markers", .name = "Go to Next Marker", .key = "n", .modifiers = "ctrl"},
};
// clang-format on

} // namespace

// The parameter type of each lambda decides which object the command needs, so related commands
// can differ: goToStart takes EditorCommandActions through .run, whereas goToEnd takes
// PlayheadEditHandlers through .handler. Moving a method to another class means changing the
// lambda's parameter and perhaps the field that holds it. Ten-frame steps have methods of their
// own, previousTenFrames and nextTenFrames, and pass no count, unlike the clip nudges. addMarker
// is the one row here with a stated result, sameOutput, so it is declared differently from the
// edits that change the span.
ORYN_COMMANDS(Mark)
{
    // A command id may occur more than once even within one list, so id and list together do not
    // identify a listing. addMarker has rows 36 and 130 in shortcutTable, under Timeline and
    // Markers, rows 37 and 132 in keyboardHelp, and row 25 in keyboardCustomizer. When renaming or
    // removing it, follow all five. Key text can also differ by list: goToStart has no .shortcut,
    // and its listings give "↖" in shortcutTable and "Home" in keyboardCustomizer. In these tables
    // a given list and row number are used once; keep new rows to that.
    registry.declare(kMarkCommands, kMarkKeys);
}
