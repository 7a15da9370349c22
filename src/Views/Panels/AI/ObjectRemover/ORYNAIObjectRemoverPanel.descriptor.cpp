#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIObjectRemoverPanel)
{
    registry.declare({.flag = "showAIObjectRemoverPanel",
                      .panel = "ORYNAIObjectRemoverPanel",
                      .width = 400,
                      .height = 540,
                      .slot = "showAIObjectRemoverPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 60,
                      .title = "Object Removal…"});
}
