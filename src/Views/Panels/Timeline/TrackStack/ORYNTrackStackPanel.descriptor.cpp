/*
 * Declares the track stack panel as 400 by 500 with a clip menu entry of order 30, under the flag
 * its factory also uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTrackStackPanel)
{
    registry.declare({.flag = "showTrackStackPanel",
                      .panel = "ORYNTrackStackPanel",
                      .width = 400,
                      .height = 500,
                      .slot = "showTrackStackPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 30,
                      .title = "Track Stack…"});
}
