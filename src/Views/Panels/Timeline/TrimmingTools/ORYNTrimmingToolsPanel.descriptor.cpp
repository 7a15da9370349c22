/*
 * Declares the trimming panel as 360 by 380, with menu order 20 in the clip tools group, under the
 * flag its factory also uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTrimmingToolsPanel)
{
    registry.declare({.flag = "showTrimmingToolsPanel",
                      .panel = "ORYNTrimmingToolsPanel",
                      .width = 360,
                      .height = 380,
                      .slot = "showTrimmingToolsPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 20,
                      .title = "Trimming Tools…"});
}
