#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/ClipPropertySheetHandlers.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kWindowCommands[] = {
    {.id = "showProjectProperties", .title = "Project Properties…", .shortcut = "Command+\"j\"", .handler = [](oryn::ClipPropertySheetHandlers& h) { h.openProjectProperties(); }},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kWindowKeys[] = {
    {.command = "showProjectProperties", .list = oryn::KeyList::shortcutTable, .row = 161, .group = "Misc"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Window)
{
    registry.declare(kWindowCommands, kWindowKeys);
}
