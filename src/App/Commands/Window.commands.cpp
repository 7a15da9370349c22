#include "Actions/Registry/CommandRegistry.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kWindowCommands[] = {
    {.id = "showProjectProperties", .title = "Project Properties…", .shortcut = "Command+\"j\""},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Window)
{
    for (const oryn::CommandDescriptor& command : kWindowCommands)
        registry.declare(command);
}
