/*
 * Declares the vertical reframe panel to the registry: a 380 by 520 window, its entry in the
 * Modify menu, and the flag that its factory and effect row repeat.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVerticalReframePanel)
{
    registry.declare({.flag = "showVerticalReframePanel",
                      .panel = "ORYNVerticalReframePanel",
                      .width = 380,
                      .height = 520,
                      .slot = "showVerticalReframePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 80,
                      .title = "Vertical Reframe…"});
}
