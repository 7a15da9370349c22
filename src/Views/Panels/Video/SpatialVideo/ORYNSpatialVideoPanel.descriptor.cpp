/*
 * Declares the panel's title, menu place and 360 by 440 size; the panel's constructor passes the
 * same size to panelColumn, so change both together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSpatialVideoPanel)
{
    registry.declare({.flag = "showSpatialVideoPanel",
                      .panel = "ORYNSpatialVideoPanel",
                      .width = 360,
                      .height = 440,
                      .slot = "showSpatialVideoPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "formatsAndAudit",
                      .menuOrder = 20,
                      .title = "Spatial Video…"});
}
