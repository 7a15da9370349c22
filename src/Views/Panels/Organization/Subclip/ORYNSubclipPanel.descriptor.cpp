/*
 * Registers the subclip panel's size, title and place in the clip menu under the flag
 * showSubclipPanel, the same string its factory is attached with.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSubclipPanel)
{
    registry.declare({.flag = "showSubclipPanel",
                      .panel = "ORYNSubclipPanel",
                      .width = 420,
                      .height = 460,
                      .slot = "showSubclipPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "organising",
                      .menuOrder = 10,
                      .title = "Subclip…"});
}
