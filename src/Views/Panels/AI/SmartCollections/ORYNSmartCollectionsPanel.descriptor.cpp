#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSmartCollectionsPanel)
{
    registry.declare({.flag = "showSmartCollectionsPanel",
                      .panel = "ORYNSmartCollectionsPanel",
                      .width = 380,
                      .height = 500,
                      .slot = "showSmartCollectionsPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "analysis",
                      .menuOrder = 40,
                      .title = "Smart Collections…"});
}
