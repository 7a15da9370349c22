#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNStemSepAudioStemSeparator)
{
    registry.declare({.flag = "showStemSeparatorPanel",
                      .panel = "ORYNStemSepAudioStemSeparator",
                      .width = 380,
                      .height = 480,
                      .slot = "showStemSeparatorPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 150,
                      .title = "Stem Separator…"});
}
