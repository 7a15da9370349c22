#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNRollingShutterPanel)
{
    registry.declare({.flag = "showRollingShutterPanel",
                      .panel = "ORYNRollingShutterPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showRollingShutterPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to correct Rolling Shutter.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 30,
                      .title = "Rolling Shutter Correction…"});
}
