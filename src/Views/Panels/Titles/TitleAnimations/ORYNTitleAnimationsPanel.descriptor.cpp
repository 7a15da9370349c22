/*
 * Declares the panel's flag, size and menu entry to the registry. The factory is attached under
 * the same showTitleAnimationsPanel string, so the two have to be changed together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTitleAnimationsPanel)
{
    registry.declare({.flag = "showTitleAnimationsPanel",
                      .panel = "ORYNTitleAnimationsPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showTitleAnimationsPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "titlesAndMotion",
                      .menuOrder = 20,
                      .title = "Title Animations…"});
}
