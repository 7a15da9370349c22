/*
 * Declares the panel's flag, size, title and place in the Modify menu; the factory must attach
 * under the same flag string.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCustomLUTCreator)
{
    registry.declare({.flag = "showCustomLUTCreatorPanel",
                      .panel = "ORYNCustomLUTCreator",
                      .width = 440,
                      .height = 520,
                      .slot = "showCustomLUTCreatorPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 40,
                      .title = "Custom LUT Creator…"});
}
