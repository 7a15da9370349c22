/*
 * Registers the Gap Filler panel in the Clip menu with its shortcut, using the same 400 by 440
 * size that the panel's constructor sets for its column.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNGapFillerPanel)
{
    registry.declare({.flag = "showGapFillerPanel",
                      .panel = "ORYNGapFillerPanel",
                      .width = 400,
                      .height = 440,
                      .slot = "showGapFillerPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "gaps",
                      .menuOrder = 10,
                      .title = "Gap Filler…",
                      .shortcut = "Option+Shift+\"f\""});
}
