/*
 * Declares a 380 by 500 panel to the panel registry under "showColorGradePresetPanel", the same
 * string its factory attaches to, with a title and a place in the modify menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorGradePresetPanel)
{
    registry.declare({.flag = "showColorGradePresetPanel",
                      .panel = "ORYNColorGradePresetPanel",
                      .width = 380,
                      .height = 500,
                      .slot = "showColorGradePresetPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 10,
                      .title = "Color Grade Presets…"});
}
