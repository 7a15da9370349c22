#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNBeatSyncPanel)
{
    registry.declare({.flag = "showBeatSyncPanel",
                      .panel = "ORYNBeatSyncPanel",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::slideIn,
                      .slot = "showBeatSyncPanel",
                      .menu = oryn::PanelMenu::mark,
                      .menuGroup = "beats",
                      .menuOrder = 10,
                      .title = "Beat Sync…",
                      .shortcut = "Option+Shift+\"b\""});
}
