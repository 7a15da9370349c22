/*
 * Declares the colour label panel to the registry with its flag, size and title, and places it in
 * the tools group of the window menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorLabelPanel)
{
    registry.declare({.flag = "showColorLabelPanel",
                      .panel = "ORYNColorLabelPanel",
                      .width = 340,
                      .height = 480,
                      .slot = "showColorLabelPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 10,
                      .title = "Color Labels…"});
}
