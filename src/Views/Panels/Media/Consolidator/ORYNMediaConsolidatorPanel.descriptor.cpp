#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMediaConsolidatorPanel)
{
    registry.declare({.flag = "showMediaConsolidatorPanel",
                      .panel = "ORYNMediaConsolidatorPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showMediaConsolidatorPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 80,
                      .title = "Media Consolidator…"});
}
