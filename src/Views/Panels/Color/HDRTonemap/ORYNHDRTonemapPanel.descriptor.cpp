/*
 * Registers the tone-mapping panel's size and its place in the Modify menu; it sets no guard,
 * shortcut or key list.
 */
#include "Actions/Registry/PanelRegistry.h"

// The 380 by 440 size repeats the one the panel's constructor passes to panelColumn.
ORYN_PANEL_DESCRIPTOR(ORYNHDRTonemapPanel)
{
    registry.declare({.flag = "showHDRTonemapPanel",
                      .panel = "ORYNHDRTonemapPanel",
                      .width = 380,
                      .height = 440,
                      .slot = "showHDRTonemapPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 50,
                      .title = "HDR Tonemap…"});
}
