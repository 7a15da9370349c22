/*
 * Declares the tool's 400 by 480 window and its entry in the window menu; the flag must match the
 * string under which the panel's factory is attached.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNGapFillerToolPanel)
{
    registry.declare({.flag = "showGapFillerToolPanel",
                      .panel = "ORYNGapFillerToolPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showGapFillerToolPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 50,
                      .title = "Gap Filler…"});
}
