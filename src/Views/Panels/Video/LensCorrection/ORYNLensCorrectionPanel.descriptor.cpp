#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLensCorrectionPanel)
{
    registry.declare({.flag = "showLensCorrectionPanel",
                      .panel = "ORYNLensCorrectionPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showLensCorrectionPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Lens Correction.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Lens Correction…",
                      .shortcut = "Option+Shift+Command+\"o\""});
}
