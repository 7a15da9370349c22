/*
 * Declares the Color Match panel's menu entry and its 420 by 560 size under the flag that its
 * factory and its writer row also use.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorMatchPanel)
{
    registry.declare({.flag = "showColorMatchPanel",
                      .panel = "ORYNColorMatchPanel",
                      .width = 420,
                      .height = 560,
                      .slot = "showColorMatchPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourMatching",
                      .menuOrder = 10,
                      .title = "Color Match…"});
}
