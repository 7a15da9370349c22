/*
 * Declares the panel to the registry as a window menu item in the "tools" group, with the same 480
 * by 500 size that the panel's constructor uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMediaOfflineHandler)
{
    registry.declare({.flag = "showMediaOfflineHandlerPanel",
                      .panel = "ORYNMediaOfflineHandler",
                      .width = 480,
                      .height = 500,
                      .slot = "showMediaOfflineHandlerPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 300,
                      .title = "Offline Media Handler…"});
}
