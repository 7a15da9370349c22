/*
 * Declares the Auto Color panel's size, title and place in the modify menu, under the same
 * showAutoColorPanel flag that its factory and effect row use.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAutoColorPanel)
{
    registry.declare({.flag = "showAutoColorPanel",
                      .panel = "ORYNAutoColorPanel",
                      .width = 400,
                      .height = 540,
                      .slot = "showAutoColorPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourMatching",
                      .menuOrder = 20,
                      .title = "Auto Color…"});
}
