#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNEQPanel)
{
    registry.declare({.flag = "showEQPanel",
                      .panel = "ORYNEQPanel",
                      .width = 480,
                      .height = 320,
                      .slot = "showEQPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the EQ.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Equalization…",
                      .shortcut = "Option+Shift+Command+\"q\""});
}
