#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNHDRPanel)
{
    registry.declare({.flag = "showHDRPanel",
                      .panel = "ORYNHDRPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showHDRPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open HDR controls.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "HDR…",
                      .shortcut = "Option+Shift+Command+\"y\""});
}
