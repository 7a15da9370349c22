#include "Panels/CommandRegistry.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kModifyCommands[] = {
    {.id = "balanceColor", .title = "Balance Color", .shortcut = "Option+Command+\"b\""},
    {.id = "matchColor", .title = "Match Color", .shortcut = "Option+Command+\"m\""},
    {.id = "autoEnhanceColor", .title = "Auto Enhance Color", .shortcut = "Option+\"e\""},
    {.id = "resetColorGrade", .title = "Reset Color Grade"},
    {.id = "conformToProjectRate", .title = "Conform to Project Rate"},
    {.id = "pasteEffects", .title = "Paste Effects"},
    {.id = "removeAllEffects", .title = "Remove All Effects"},
    {.id = "toggleAllEffects", .title = "Toggle All Effects"},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Modify)
{
    for (const oryn::CommandDescriptor& command : kModifyCommands)
        registry.declare(command);
}
