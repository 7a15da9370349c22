/*
 * Declares the panel's size, title and place in the window menu's tools group, under the same
 * showMulticamSyncPanel key to which its factory is attached.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMulticamSyncPanel)
{
    registry.declare({.flag = "showMulticamSyncPanel",
                      .panel = "ORYNMulticamSyncPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showMulticamSyncPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 140,
                      .title = "Multicam Sync…"});
}
