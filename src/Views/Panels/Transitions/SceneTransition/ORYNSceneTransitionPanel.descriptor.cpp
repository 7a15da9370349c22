#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSceneTransitionPanel)
{
    registry.declare({.flag = "showSceneTransitionPanel",
                      .panel = "ORYNSceneTransitionPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showSceneTransitionPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "titlesAndMotion",
                      .menuOrder = 30,
                      .title = "Scene Transition…"});
}
