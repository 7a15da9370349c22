#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNPacingCoach)
{
    registry.declare({.flag = "showPacingCoachPanel",
                      .panel = "ORYNPacingCoach",
                      .width = 400,
                      .height = 480,
                      .slot = "showPacingCoachPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 330,
                      .title = "Pacing Coach…"});
}
