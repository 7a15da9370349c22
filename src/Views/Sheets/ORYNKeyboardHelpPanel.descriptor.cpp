#include "Actions/Registry/PanelRegistry.h"

// A sheet the window shows itself.
ORYN_PANEL_DESCRIPTOR(ORYNKeyboardHelpPanel)
{
    registry.declare({.flag = "showKeyboardHelp",
                      .panel = "ORYNKeyboardHelpPanel",
                      .kind = oryn::PanelDescriptor::Kind::windowSheet,
                      .section = oryn::PanelSection::window,
                      .slot = "showKeyboardHelp",
                      .opening = oryn::FloatingPanelRow::Opening::openOnly,
                      .title = "Keyboard Shortcuts",
                      .shortcut = "Command+\"/\"",
                      .enabled = oryn::MenuEnabledRule::always});
}
