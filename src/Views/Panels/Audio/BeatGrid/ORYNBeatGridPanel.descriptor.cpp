#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNBeatGridPanel)
{
    registry.declare({.flag = "showBeatGridPanel",
                      .panel = "ORYNBeatGridPanel",
                      .width = 420,
                      .height = 480,
                      .slot = "showBeatGridPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 90,
                      .title = "Beat Grid…"});
}
