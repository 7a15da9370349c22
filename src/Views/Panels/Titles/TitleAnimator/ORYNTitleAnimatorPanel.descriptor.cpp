#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTitleAnimatorPanel)
{
    registry.declare({.flag = "showTitleAnimatorPanel",
                      .panel = "ORYNTitleAnimatorPanel",
                      .width = 440,
                      .height = 520,
                      .slot = "showTitleAnimatorPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "titlesAndMotion",
                      .menuOrder = 10,
                      .title = "Title Animator…"});
}
