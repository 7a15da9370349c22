/*
 * Declares the panel's size, title and place in the modify menu, under the same flag string that
 * the factory and the effect row use.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSkyReplacementPanel)
{
    registry.declare({.flag = "showSkyReplacementPanel",
                      .panel = "ORYNSkyReplacementPanel",
                      .width = 400,
                      .height = 520,
                      .slot = "showSkyReplacementPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 10,
                      .title = "Sky Replacement…"});
}
