/*
 * Declares the lanes panel's size, title and place in the clip menu under the same flag string its
 * factory is attached with.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCaptionLanesPanel)
{
    registry.declare({.flag = "showCaptionLanesPanel",
                      .panel = "ORYNCaptionLanesPanel",
                      .width = 480,
                      .height = 400,
                      .slot = "showCaptionLanesPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "libraries",
                      .menuOrder = 50,
                      .title = "Caption Lanes…"});
}
