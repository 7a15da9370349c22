/*
 * Declares the Shares panel's 420 by 500 entry in the window menu, ordered at 110 in the project
 * and output group.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSharesPanel)
{
    registry.declare({.flag = "showSharesPanel",
                      .panel = "ORYNSharesPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showSharesPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 110,
                      .title = "Shares…"});
}
