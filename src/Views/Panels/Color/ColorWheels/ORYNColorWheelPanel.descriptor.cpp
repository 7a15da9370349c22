#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorWheelPanel)
{
    registry.declare({.flag = "showColorWheelsPanel",
                      .panel = "ORYNColorWheelPanel",
                      .width = 420,
                      .height = 300,
                      .slot = "showColorWheels",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Color Wheels.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Color Wheels…",
                      .shortcut = "Option+Shift+Command+\"2\""});
}
