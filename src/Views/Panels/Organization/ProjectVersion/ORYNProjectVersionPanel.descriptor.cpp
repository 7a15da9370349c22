/*
 * Declares the version panel to the registry at 400 by 520, in the "versions" menu group with
 * order 50, against 40 for the snapshot panel.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProjectVersionPanel)
{
    registry.declare({.flag = "showProjectVersionPanel",
                      .panel = "ORYNProjectVersionPanel",
                      .width = 400,
                      .height = 520,
                      .slot = "showProjectVersionPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 50,
                      .title = "Project Versions…"});
}
