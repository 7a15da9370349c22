/*
 * Declares the reconnect panel at 480 by 520, the size its constructor also uses, with an entry in
 * the Window menu's tools group.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMediaReconnectPanel)
{
    registry.declare({.flag = "showMediaReconnectPanel",
                      .panel = "ORYNMediaReconnectPanel",
                      .width = 480,
                      .height = 520,
                      .slot = "showMediaReconnectPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 100,
                      .title = "Media Reconnect…"});
}
