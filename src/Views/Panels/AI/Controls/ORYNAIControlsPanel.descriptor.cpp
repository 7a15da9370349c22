/*
 * Declares the AI controls panel's registry entry; its flag string is the key under which the
 * factory attaches, so the two must stay equal.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIControlsPanel)
{
    registry.declare({.flag = "showAIControlsPanel",
                      .panel = "ORYNAIControlsPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showAIControlsPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 240,
                      .title = "AI Controls…"});
}
