/*
 * Declares the plan room panel to the registry under the flag "showPlanRoomPanel", with its 440 by
 * 560 size and its place in the AI menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNPlanRoomPanel)
{
    registry.declare({.flag = "showPlanRoomPanel",
                      .panel = "ORYNPlanRoomPanel",
                      .width = 440,
                      .height = 560,
                      .slot = "showPlanRoomPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 100,
                      .title = "Plan Room…"});
}
