/*
 * Declares how the panel is listed and opened: its size, its place in the AI menu, and the flag
 * that the factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProductionPanel)
{
    registry.declare({.flag = "showProductionPanel",
                      .panel = "ORYNProductionPanel",
                      .width = 600,
                      .height = 600,
                      .slot = "showProductionPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 80,
                      .title = "Production…"});
}
