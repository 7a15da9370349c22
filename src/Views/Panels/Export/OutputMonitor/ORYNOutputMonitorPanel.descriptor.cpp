/*
 * Declares the panel's size, title and menu place under the flag showOutputMonitorPanel, the same
 * string by which the factory attaches the code that creates it.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNOutputMonitorPanel)
{
    registry.declare({.flag = "showOutputMonitorPanel",
                      .panel = "ORYNOutputMonitorPanel",
                      .width = 440,
                      .height = 520,
                      .slot = "showOutputMonitorPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 140,
                      .title = "Output Monitor…"});
}
