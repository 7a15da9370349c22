#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorCurvesPanel)
{
    registry.declare({.flag = "showColorCurvesPanel",
                      .panel = "ORYNColorCurvesEditor",
                      .presentation = oryn::FloatingPanelRow::Presentation::composite,
                      .width = 380,
                      .slot = "showColorCurves",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Color Curves.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Color Curves…",
                      .shortcut = "Option+Shift+Command+\"3\""});
}
