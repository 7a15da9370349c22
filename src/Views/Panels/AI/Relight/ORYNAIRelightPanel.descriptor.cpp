#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIRelightPanel)
{
    registry.declare({.flag = "showAIRelightPanel",
                      .panel = "ORYNAIRelightPanel",
                      .width = 400,
                      .height = 540,
                      .slot = "showAIRelightPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 50,
                      .title = "AI Relight…"});
}
