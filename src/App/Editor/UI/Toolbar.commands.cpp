#include "Panels/CommandRegistry.h"

namespace {

// The commands only the editor's toolbar reaches; its other buttons run menu
// commands (undo, import, export, the inspector, project notes).
// clang-format off
constexpr oryn::CommandDescriptor kToolbarCommands[] = {
    {.id = "showKeywords", .title = "Keywords / Tags"},
    {.id = "toggleFavorite", .title = "Mark Favorite"},
    {.id = "toggleBrowser", .title = "Show/Hide Browser"},
    {.id = "clearLoop", .title = "Clear Loop"},
    {.id = "openAIInspector", .title = "AI Inspector"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Toolbar)
{
    for (const oryn::CommandDescriptor& command : kToolbarCommands)
        registry.declare(command);
}
