#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoFiltersPanel)
{
    registry.declare({.flag = "showVideoFiltersPanel",
                      .panel = "ORYNVideoFiltersPanel",
                      .width = 360,
                      .height = 500,
                      .slot = "showVideoFiltersPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Video Filters.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Video Filters…",
                      .shortcut = "Option+Shift+Command+\"i\""});
}
