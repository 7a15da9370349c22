#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNShotMatchPanel)
{
    registry.declare({.flag = "showShotMatchPanel",
                      .panel = "ORYNShotMatchPanel",
                      .width = 380,
                      .height = 440,
                      .slot = "showShotMatchPanel",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Shot Match…",
                      .shortcut = "Option+Shift+Command+\"h\""});
}
