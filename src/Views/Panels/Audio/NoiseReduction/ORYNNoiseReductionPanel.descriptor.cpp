#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNNoiseReductionPanel)
{
    registry.declare({.flag = "showNoiseReductionPanel",
                      .panel = "ORYNNoiseReductionPanel",
                      .width = 360,
                      .height = 420,
                      .slot = "showNoiseReductionPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Noise Reduction.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Noise Reduction…",
                      .shortcut = "Option+Shift+Command+\"n\""});
}
