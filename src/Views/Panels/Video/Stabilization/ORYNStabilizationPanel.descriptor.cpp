#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNStabilizationPanel)
{
    registry.declare({.flag = "showStabilizationPanel",
                      .panel = "ORYNStabilizationPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 340,
                      .height = 520,
                      .slot = "showStabilizationPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Stabilization.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Stabilize Video…",
                      .shortcut = "Option+Shift+Command+\"s\""});
}
