/*
 * Declares the panel's size, title and place in the AI menu under showSmartBRollPanel, the flag
 * its factory attaches to, so the two strings must agree.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSmartBRollPanel)
{
    registry.declare({.flag = "showSmartBRollPanel",
                      .panel = "ORYNSmartBRollPanel",
                      .width = 400,
                      .height = 540,
                      .slot = "showSmartBRollPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "analysis",
                      .menuOrder = 30,
                      .title = "Smart B-Roll…"});
}
