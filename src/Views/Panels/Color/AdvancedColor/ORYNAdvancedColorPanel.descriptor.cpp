/*
 * Declares the floating 520 by 640 panel and its entry in the modify menu, under the same
 * "showAdvancedColorPanel" name its factory is attached to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAdvancedColorPanel)
{
    registry.declare({.flag = "showAdvancedColorPanel",
                      .panel = "ORYNAdvancedColorPanel",
                      .width = 520,
                      .height = 640,
                      .slot = "showAdvancedColorPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 80,
                      .title = "Advanced Color…"});
}
