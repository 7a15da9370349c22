/*
 * Declares the denoise panel to the panel registry: 380 by 480, opened from the modify menu in the
 * retiming group at order 10.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoDenoisePanel)
{
    registry.declare({.flag = "showVideoDenoisePanel",
                      .panel = "ORYNVideoDenoisePanel",
                      .width = 380,
                      .height = 480,
                      .slot = "showVideoDenoisePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "retiming",
                      .menuOrder = 10,
                      .title = "Video Denoise…"});
}
