#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNIndexPanel)
{
    registry.declare({.flag = "showIndexPanel",
                      .panel = "ORYNIndexPanel",
                      .width = 380,
                      .height = 520,
                      .slot = "showIndexPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 200,
                      .title = "Index…"});
}
