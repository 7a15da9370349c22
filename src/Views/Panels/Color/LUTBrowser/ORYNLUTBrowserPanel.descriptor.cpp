#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLUTBrowserPanel)
{
    registry.declare({.flag = "showLUTBrowserPanel",
                      .panel = "ORYNLUTBrowserPanel",
                      .width = 400,
                      .height = 440,
                      .slot = "showLUTBrowser",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Apply LUT…",
                      .shortcut = "Option+Shift+Command+\"l\""});
}
