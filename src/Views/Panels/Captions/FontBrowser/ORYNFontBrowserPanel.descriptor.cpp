/*
 * Declares the font browser under the flag showFontBrowserPanel, the same string its factory is
 * attached to, with a 380 by 500 size and its menu entry.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNFontBrowserPanel)
{
    registry.declare({.flag = "showFontBrowserPanel",
                      .panel = "ORYNFontBrowserPanel",
                      .width = 380,
                      .height = 500,
                      .slot = "showFontBrowserPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "textAndRoles",
                      .menuOrder = 20,
                      .title = "Font Browser…"});
}
