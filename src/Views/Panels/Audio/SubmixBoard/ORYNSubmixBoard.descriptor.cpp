/*
 * Declares the submix board to the panel registry, with its size, menu place and title, under the
 * same flag that its factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSubmixBoard)
{
    registry.declare({.flag = "showSubmixBoardPanel",
                      .panel = "ORYNSubmixBoard",
                      .width = 600,
                      .height = 440,
                      .slot = "showSubmixBoardPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 190,
                      .title = "Submix Board…"});
}
