#include "Actions/Registry/CommandRegistry.h"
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
    {.id = "startVoiceoverRecord", .title = "Record Voiceover…"},
    {.id = "closeGapsInTimeline", .title = "Close All Gaps"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(AI)
{
    for (const oryn::CommandDescriptor& command : kAICommands)
        registry.declare(command);
}
