#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProjectInfoPanel)
{
    registry.declare({.flag = "showProjectInfoPanel",
                      .panel = "ORYNProjectInfoPanel",
                      .width = 440,
                      .height = 560,
                      .slot = "showProjectInfoPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 20,
                      .title = "Project Info…"});
}
