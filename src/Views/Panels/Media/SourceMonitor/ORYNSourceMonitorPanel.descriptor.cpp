/*
 * Declares the panel's size, title and menu place. The flag is the key the factory is attached
 * under, so both strings must stay equal.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSourceMonitorPanel)
{
    registry.declare({.flag = "showSourceMonitorPanel",
                      .panel = "ORYNSourceMonitorPanel",
                      .width = 560,
                      .height = 520,
                      .slot = "showSourceMonitorPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 170,
                      .title = "Source Monitor…"});
}
