/*
 * Registers the search panel's size, menu place and title under "showSmartSearchPanel"; its 440 by
 * 540 matches the size the panel's constructor asks for.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSmartSearchPanel)
{
    registry.declare({.flag = "showSmartSearchPanel",
                      .panel = "ORYNSmartSearchPanel",
                      .width = 440,
                      .height = 540,
                      .slot = "showSmartSearchPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 90,
                      .title = "Smart Search…"});
}
