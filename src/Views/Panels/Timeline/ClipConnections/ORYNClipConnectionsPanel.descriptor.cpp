/*
 * Registers the Clip Connections panel's size, View menu entry and shortcut; its flag is the same
 * string the factory attaches to, so change both together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipConnectionsPanel)
{
    registry.declare({.flag = "showClipConnectionsPanel",
                      .panel = "ORYNClipConnectionsPanel",
                      .width = 480,
                      .height = 380,
                      .slot = "showClipConnections",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "editorPanels",
                      .menuOrder = 40,
                      .title = "Clip Connections…",
                      .shortcut = "Option+Command+\"k\""});
}
