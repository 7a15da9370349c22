/*
 * Declares the Tempo Map panel to the registry as plain data, namely its flag, size, menu place
 * and title; no widget is built here.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTempoMapPanel)
{
    registry.declare({.flag = "showTempoMapPanel",
                      .panel = "ORYNTempoMapPanel",
                      .width = 460,
                      .height = 520,
                      .slot = "showTempoMapPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 100,
                      .title = "Tempo Map…"});
}
