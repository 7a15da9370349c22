/*
 * Registers the help sheet as a window sheet with a Help menu entry and its shortcut. Its key
 * listing is filed under keyboardHelp, the list that the sheet's groups() reads, so the sheet also
 * lists its own command.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kKeyboardHelpPanelKeys[] = {
    {.command = "showKeyboardHelp", .list = oryn::KeyList::keyboardHelp, .row = 101, .group = "TIMELINE VIEW", .name = "Keyboard shortcuts (this panel)"},
};
// clang-format on

// A sheet the window shows itself.
ORYN_PANEL_DESCRIPTOR(ORYNKeyboardHelpPanel)
{
    // No width or height is given here; the panel fixes its own size at 640 by 560 in its
    // constructor.
    registry.declare({.flag = "showKeyboardHelp",
                      .panel = "ORYNKeyboardHelpPanel",
                      .kind = oryn::PanelDescriptor::Kind::windowSheet,
                      .section = oryn::PanelSection::window,
                      .slot = "showKeyboardHelp",
                      .opening = oryn::FloatingPanelRow::Opening::openOnly,
                      .menu = oryn::PanelMenu::help,
                      .menuGroup = "help",
                      .menuOrder = 20,
                      .title = "Keyboard Shortcuts",
                      .shortcut = "Command+\"/\"",
                      .enabled = oryn::MenuEnabledRule::always,
                      .keys = kKeyboardHelpPanelKeys});
}
