/*
 * Registers the panel at 420 by 540 with a Modify menu entry. The flag must equal the one its
 * factory attaches under. No selection guard is set.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorFinalePanel)
{
    registry.declare({.flag = "showColorFinalePanel",
                      .panel = "ORYNColorFinalePanel",
                      .width = 420,
                      .height = 540,
                      .slot = "showColorFinalePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 30,
                      .title = "Color Finale…"});
}
