#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNDualSystemSyncPanel)
{
    registry.declare({.flag = "showDualSystemSyncPanel",
                      .panel = "ORYNDualSystemSyncPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showDualSystemSyncPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioSources",
                      .menuOrder = 40,
                      .title = "Dual System Sync…"});
}
