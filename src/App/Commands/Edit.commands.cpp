/*
 * Declares the general editing commands, from undo to pasting a grade, together with the rows that
 * present them in the key lists. The first table holds what a command is and which call it makes;
 * the second refers back to it by id and says in which list, row and group the command appears.
 * Both tables go to the registry in a single call. The commands reach their work through different
 * objects: undo, redo and deselectAll take EditorCommandActions, copySelection goes through the
 * shell's edits(), and the other rows take TimelineEditActions.
 */
#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/CaptionImportHandler.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/MediaImportHandler.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

namespace {

// clang-format off
constexpr oryn::CommandDescriptor kEditCommands[] = {
    {.id = "undo", .title = "Undo", .shortcut = "Command+\"z\"", .run = [](oryn::EditorCommandActions& a) { a.undo(); }},
    {.id = "redo", .title = "Redo", .shortcut = "Shift+Command+\"z\"", .run = [](oryn::EditorCommandActions& a) { a.redo(); }},
    {.id = "deleteSelection", .title = "Delete", .shortcut = "Delete", .handler = [](oryn::TimelineEditActions& a) { a.deleteSelection(oryn::TimelineEditMode::constrained); }, .gives = oryn::DeclaredResult::Kind::changesSpan},
    {.id = "deselectAll", .title = "Deselect All", .shortcut = "Shift+Command+\"a\"", .run = [](oryn::EditorCommandActions& a) { a.deselectAll(); }},
    {.id = "duplicateSelection", .title = "Duplicate", .shortcut = "Command+\"d\"", .handler = [](oryn::TimelineEditActions& a) { a.duplicateSelection(); }, .gives = oryn::DeclaredResult::Kind::changesSpan},
    {.id = "copySelection", .title = "Copy", .shortcut = "Command+\"c\"", .handler = [](oryn::EditorShellActions& a) { a.edits().copySelection(); }},
    {.id = "cutSelection", .title = "Cut", .shortcut = "Command+\"x\"", .handler = [](oryn::TimelineEditActions& a) { a.cutSelection(); }, .gives = oryn::DeclaredResult::Kind::changesSpan},
    {.id = "pasteAtPlayhead", .title = "Paste at Playhead", .shortcut = "Command+\"v\"", .handler = [](oryn::TimelineEditActions& a) { a.pasteAtPlayhead(0); }, .gives = oryn::DeclaredResult::Kind::changesSpan},
    {.id = "copyGrade", .title = "Copy Grade", .shortcut = "Option+Command+\"c\"", .handler = [](oryn::TimelineEditActions& a) { a.copyGradeFromSelection(); }},
    {.id = "pasteGrade", .title = "Paste Grade", .shortcut = "Option+Command+\"v\"", .handler = [](oryn::TimelineEditActions& a) { a.pasteGradeToSelection(); }},
};

// Where the key lists show these commands, in each list's own words where they
// differ from the command's title and key.
constexpr oryn::KeyListing kEditKeys[] = {
    {.command = "undo", .list = oryn::KeyList::shortcutTable, .row = 4, .group = "Edit"},
    {.command = "redo", .list = oryn::KeyList::shortcutTable, .row = 5, .group = "Edit"},
    {.command = "copySelection", .list = oryn::KeyList::shortcutTable, .row = 6, .group = "Edit"},
    {.command = "cutSelection", .list = oryn::KeyList::shortcutTable, .row = 7, .group = "Edit"},
    {.command = "pasteAtPlayhead", .list = oryn::KeyList::shortcutTable, .row = 8, .group = "Edit", .name = "Paste"},
    {.command = "duplicateSelection", .list = oryn::KeyList::shortcutTable, .row = 9, .group = "Edit"},
    {.command = "deleteSelection", .list = oryn::KeyList::shortcutTable, .row = 10, .group = "Edit", .name = "Delete (Ripple)"},
    {.command = "copyGrade", .list = oryn::KeyList::shortcutTable, .row = 97, .group = "Color"},
    {.command = "pasteGrade", .list = oryn::KeyList::shortcutTable, .row = 98, .group = "Color"},
    {.command = "undo", .list = oryn::KeyList::keyboardHelp, .row = 19, .group = "EDITING", .name = "Undo"},
    {.command = "redo", .list = oryn::KeyList::keyboardHelp, .row = 20, .group = "EDITING", .name = "Redo"},
    {.command = "copySelection", .list = oryn::KeyList::keyboardHelp, .row = 21, .group = "EDITING", .name = "Copy"},
    {.command = "cutSelection", .list = oryn::KeyList::keyboardHelp, .row = 22, .group = "EDITING", .name = "Cut"},
    {.command = "pasteAtPlayhead", .list = oryn::KeyList::keyboardHelp, .row = 23, .group = "EDITING", .name = "Paste at playhead"},
    {.command = "duplicateSelection", .list = oryn::KeyList::keyboardHelp, .row = 24, .group = "EDITING", .name = "Duplicate selection"},
    {.command = "copyGrade", .list = oryn::KeyList::keyboardHelp, .row = 72, .group = "COLOR", .name = "Copy grade from clip"},
    {.command = "pasteGrade", .list = oryn::KeyList::keyboardHelp, .row = 73, .group = "COLOR", .name = "Paste grade to selection"},
    {.command = "undo", .list = oryn::KeyList::keyboardCustomizer, .row = 14, .group = "Editing", .name = "Undo", .key = "z", .modifiers = "cmd"},
    {.command = "redo", .list = oryn::KeyList::keyboardCustomizer, .row = 15, .group = "Editing", .name = "Redo", .key = "z", .modifiers = "cmd,shift"},
};
// clang-format on

} // namespace

// Four rows state their result as changesSpan: deleteSelection, duplicateSelection, cutSelection
// and pasteAtPlayhead. The copy and grade rows leave .gives at its default, so a new command that
// changes the span should follow the first four. The initializers are designated, and C++ requires
// them in the order the members are declared, so .gives has to stay after .handler; a field left
// out takes its default.
ORYN_COMMANDS(Edit)
{
    // The command table comes first and its listings second, joined by id strings that the
    // compiler does not compare, so renaming an id means changing its .command rows too. One
    // command may have several listings: undo sits at row 4 of shortcutTable, row 19 of
    // keyboardHelp and row 14 of keyboardCustomizer. Some listings also spell the key themselves:
    // redo is Shift+Command+"z" in the command but key "z" with modifiers "cmd,shift" in the
    // customizer row. Changing the shortcut does not touch that second spelling. A command may
    // also have no listing, as with deselectAll.
    registry.declare(kEditCommands, kEditKeys);
}
