#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNObjectTrackerPanel)
{
    registry.declare({.flag = "showObjectTrackerPanel",
                      .panel = "ORYNObjectTrackerPanel",
                      .width = 440,
                      .height = 500,
                      .slot = "showObjectTrackerPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to run Object Tracker.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 50,
                      .title = "Object Tracker…",
                      .shortcut = "Option+Shift+\"r\""});
}
