#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kEditCommands[] = {
    {.id = "undo", .title = "Undo", .shortcut = "Command+\"z\"", .run = [](oryn::EditorCommandActions& a) { a.undo(); }},
    {.id = "redo", .title = "Redo", .shortcut = "Shift+Command+\"z\"", .run = [](oryn::EditorCommandActions& a) { a.redo(); }},
    {.id = "deleteSelection", .title = "Delete", .shortcut = "Delete"},
    {.id = "duplicateSelection", .title = "Duplicate", .shortcut = "Command+\"d\""},
    {.id = "copySelection", .title = "Copy", .shortcut = "Command+\"c\""},
    {.id = "cutSelection", .title = "Cut", .shortcut = "Command+\"x\""},
    {.id = "pasteAtPlayhead", .title = "Paste at Playhead", .shortcut = "Command+\"v\""},
    {.id = "copyGrade", .title = "Copy Grade", .shortcut = "Option+Command+\"c\""},
    {.id = "pasteGrade", .title = "Paste Grade", .shortcut = "Option+Command+\"v\""},
};
// clang-format on

} // namespace

ORYN_COMMANDS(Edit)
{
    for (const oryn::CommandDescriptor& command : kEditCommands)
        registry.declare(command);
}
