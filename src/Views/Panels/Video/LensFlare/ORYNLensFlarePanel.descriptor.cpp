/*
 * Declares the lens flare panel to the registry: its flag and slot, its 320 by 440 size and its
 * entry in the window menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLensFlarePanel)
{
    registry.declare({.flag = "showLensFlarePanel",
                      .panel = "ORYNLensFlarePanel",
                      .width = 320,
                      .height = 440,
                      .slot = "showLensFlarePanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 60,
                      .title = "Lens Flare…"});
}
