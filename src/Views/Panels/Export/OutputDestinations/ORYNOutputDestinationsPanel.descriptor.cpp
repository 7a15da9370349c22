/*
 * Declares the Output Destinations panel to the registry: a 400 by 480 window, listed in the
 * window menu's projectAndOutput group under one flag and slot name.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNOutputDestinationsPanel)
{
    registry.declare({.flag = "showOutputDestinationsPanel",
                      .panel = "ORYNOutputDestinationsPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showOutputDestinationsPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 120,
                      .title = "Output Destinations…"});
}
