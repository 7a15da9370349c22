#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMotionPathPanel)
{
    registry.declare({.flag = "showMotionPathPanel",
                      .panel = "ORYNMotionPathPanel",
                      .width = 420,
                      .height = 480,
                      .slot = "showMotionPathPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Motion Path editor.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 40,
                      .title = "Motion Path Editor…"});
}
