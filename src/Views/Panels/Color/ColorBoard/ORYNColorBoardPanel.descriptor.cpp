#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorBoardPanel)
{
    registry.declare({.flag = "showColorBoardPanel",
                      .panel = "ORYNColorBoardPanel",
                      .width = 400,
                      .height = 360,
                      .slot = "showColorBoard",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the Color Board.",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Color Board…",
                      .shortcut = "Option+Shift+Command+\"1\""});
}
