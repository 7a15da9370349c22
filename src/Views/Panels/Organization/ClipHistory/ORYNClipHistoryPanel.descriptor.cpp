/*
 * Declares the clip history panel's flag, clip menu place and title to the registry, with the same
 * 360 by 480 size the panel's column uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipHistoryPanel)
{
    registry.declare({.flag = "showClipHistoryPanel",
                      .panel = "ORYNClipHistoryPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showClipHistoryPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "libraries",
                      .menuOrder = 30,
                      .title = "Clip History…"});
}
