/*
 * Declares the Motion Templates window-menu entry. Its 440 by 560 size matches the one the panel's
 * constructor passes to its column, so change both together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMotionTemplatesPanel)
{
    registry.declare({.flag = "showMotionTemplatesPanel",
                      .panel = "ORYNMotionTemplatesPanel",
                      .width = 440,
                      .height = 560,
                      .slot = "showMotionTemplatesPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 110,
                      .title = "Motion Templates…"});
}
