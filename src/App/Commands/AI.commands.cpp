/*
 * Declares the AI menu commands as constant data and hands them to the command registry together
 * with their places in the key lists. A command row carries a typed phrase, a callback, or
 * neither, as with "handleAIQuery". The callbacks capture nothing and get the object they act on
 * as their argument, so the table needs no editor to exist. Key rows point back to a command by
 * its id text, and one command may have several, even in the same list: "closeGapsInTimeline"
 * stands in shortcutTable at rows 54 and 158.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/ClipPropertySheetHandlers.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kAICommands[] = {
    {.id = "generateAIDraft", .title = "Generate AI Draft", .shortcut = "Option+Command+\"z\"", .typed = "draft alternate edit"},
    {.id = "applyAIDraft", .title = "Apply AI Draft", .shortcut = "Option+Shift+Command+\"z\"", .typed = "apply safe draft edits"},
    {.id = "runAIAssistant", .title = "AI Assistant", .run = [](oryn::EditorCommandActions& a) { a.openAIAssistantPanel(); }},
    {.id = "openAIAssistantPanel", .title = "Advanced…", .shortcut = "Option+Command+\"9\"", .run = [](oryn::EditorCommandActions& a) { a.openAIAssistantPanel(); }},
    {.id = "runAINextStep", .title = "Suggest Next Edit", .shortcut = "Option+Command+Space", .typed = "suggest next edit"},
    {.id = "runAIMarketCheck", .title = "Check Timeline Readiness", .typed = "check timeline readiness"},
    {.id = "runAIQuickFix", .title = "Quick Fix", .shortcut = "Option+Command+\"f\"", .typed = "fix pacing color and audio safely"},
    {.id = "generateChapterMarkers", .title = "Generate Chapters", .shortcut = "Option+Shift+Command+\"t\"", .typed = "generate chapters"},
    {.id = "duckMusicUnderDialogue", .title = "Duck Music Under Dialogue", .shortcut = "Option+Shift+Command+\"d\"", .typed = "duck music"},
    {.id = "analyzeClipQuality", .title = "Analyze Clip Quality", .typed = "analyze clip quality"},
    {.id = "handleAIQuery", .title = "AI Query"},
    {.id = "startVoiceoverRecord", .title = "Record Voiceover…", .handler = [](oryn::ClipPropertySheetHandlers& h) { h.openVoiceoverSheet(); }},
    {.id = "closeGapsInTimeline", .title = "Close All Gaps", .handler = [](oryn::TimelineEditActions& a) { a.closeAllGapsInTimeline(); }},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kAIKeys[] = {
    {.command = "closeGapsInTimeline", .list = oryn::KeyList::shortcutTable, .row = 54, .group = "Timeline", .name = "Close Gaps", .key = ""},
    {.command = "duckMusicUnderDialogue", .list = oryn::KeyList::shortcutTable, .row = 102, .group = "Audio", .key = ""},
    {.command = "runAIAssistant", .list = oryn::KeyList::shortcutTable, .row = 104, .group = "AI", .name = "Run AI Assistant", .key = ""},
    {.command = "generateAIDraft", .list = oryn::KeyList::shortcutTable, .row = 105, .group = "AI", .key = "⌘G"},
    {.command = "applyAIDraft", .list = oryn::KeyList::shortcutTable, .row = 106, .group = "AI", .key = "⌥⏎"},
    {.command = "generateChapterMarkers", .list = oryn::KeyList::shortcutTable, .row = 107, .group = "AI", .name = "Generate Chapter Markers", .key = "⌘⌥T"},
    {.command = "startVoiceoverRecord", .list = oryn::KeyList::shortcutTable, .row = 156, .group = "Misc", .name = "Record Voiceover", .key = ""},
    {.command = "closeGapsInTimeline", .list = oryn::KeyList::shortcutTable, .row = 158, .group = "Misc", .key = ""},
    {.command = "generateChapterMarkers", .list = oryn::KeyList::keyboardHelp, .row = 103, .group = "AI", .name = "Generate chapter markers"},
    {.command = "duckMusicUnderDialogue", .list = oryn::KeyList::keyboardHelp, .row = 104, .group = "AI", .name = "Duck music under dialogue"},
    {.command = "generateAIDraft", .list = oryn::KeyList::keyboardHelp, .row = 105, .group = "AI", .name = "Generate AI draft"},
    {.command = "runAIQuickFix", .list = oryn::KeyList::keyboardHelp, .row = 106, .group = "AI", .name = "AI quick fix"},
};
// clang-format on

} // namespace

// The body uses a registry that it does not declare itself; the name comes from the ORYN_COMMANDS
// macro, so the function cannot be written without it.
ORYN_COMMANDS(AI)
{
    // Both tables go in with one call. When an id changes, the command fields in kAIKeys must
    // change with it, since they are plain text and the compiler does not compare them. A key
    // shown in a list is separate from the shortcut of the command: "generateAIDraft" has
    // Option+Command+"z" as its shortcut and "⌘G" in shortcutTable, so editing one leaves the
    // other as it was.
    registry.declare(kAICommands, kAIKeys);
}
