/*
 * Declares the Beat Sync panel and its AI menu entry. The flag must equal the one its factory
 * uses, and the size matches the panel's own column.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIBeatSyncPanel)
{
    registry.declare({.flag = "showAIBeatSyncPanel",
                      .panel = "ORYNAIBeatSyncPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showAIBeatSyncPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 30,
                      .title = "AI Beat Sync…"});
}
