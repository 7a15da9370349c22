/*
 * Declares the 360 video panel to the registry: a 380 by 460 window, first-level details for its
 * Modify menu entry, and the flag its factory uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYN360VideoPanel)
{
    registry.declare({.flag = "show360VideoPanel",
                      .panel = "ORYN360VideoPanel",
                      .width = 380,
                      .height = 460,
                      .slot = "show360VideoPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "formatsAndAudit",
                      .menuOrder = 10,
                      .title = "360 Video…"});
}
