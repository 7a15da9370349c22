/*
 * Declares the log profile panel as a 360 × 480 entry in the window menu's tools group. Its flag
 * must match the one the factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLogProfilePanel)
{
    registry.declare({.flag = "showLogProfilePanel",
                      .panel = "ORYNLogProfilePanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showLogProfilePanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 70,
                      .title = "Log Profile…"});
}
