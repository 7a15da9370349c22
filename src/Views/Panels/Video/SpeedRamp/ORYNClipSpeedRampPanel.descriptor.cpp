#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipSpeedRampPanel)
{
    registry.declare({.flag = "showClipSpeedRampPanel",
                      .panel = "ORYNClipSpeedRampPanel",
                      .width = 500,
                      .height = 500,
                      .slot = "showClipSpeedRampPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "retiming",
                      .menuOrder = 30,
                      .title = "Speed Ramp…"});
}
