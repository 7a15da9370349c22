#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// The commands only the editor's toolbar reaches; its other buttons run menu
// commands (undo, import, export, the inspector, project notes).
// clang-format off
constexpr oryn::CommandDescriptor kToolbarCommands[] = {
    {.id = "showKeywords", .title = "Keywords / Tags", .run = [](oryn::EditorCommandActions& a) { a.showKeywords(); }},
    {.id = "toggleFavorite", .title = "Mark Favorite", .run = [](oryn::EditorCommandActions& a) { a.toggleFavorite(); }},
    {.id = "toggleBrowser", .title = "Show/Hide Browser", .run = [](oryn::EditorCommandActions& a) { a.toggleBrowser(); }},
    {.id = "clearLoop", .title = "Clear Loop", .run = [](oryn::EditorCommandActions& a) { a.clearLoop(); }},
    {.id = "openAIInspector", .title = "AI Inspector", .run = [](oryn::EditorCommandActions& a) { a.openAIInspector(); }},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Toolbar)
{
    for (const oryn::CommandDescriptor& command : kToolbarCommands)
        registry.declare(command);
}
