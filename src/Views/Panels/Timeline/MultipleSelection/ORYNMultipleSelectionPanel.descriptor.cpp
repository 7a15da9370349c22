/*
 * Declares the panel's size, title and place in the window menu's tools group, under the same
 * showMultipleSelectionPanel key to which its factory is attached.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMultipleSelectionPanel)
{
    registry.declare({.flag = "showMultipleSelectionPanel",
                      .panel = "ORYNMultipleSelectionPanel",
                      .width = 360,
                      .height = 440,
                      .slot = "showMultipleSelectionPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 310,
                      .title = "Multiple Selection…"});
}
