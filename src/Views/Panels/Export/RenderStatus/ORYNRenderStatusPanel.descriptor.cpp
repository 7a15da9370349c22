/*
 * Declares the render status panel to the registry: its size, its window menu entry and the flag
 * string under which its factory is attached.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNRenderStatusPanel)
{
    registry.declare({.flag = "showRenderStatusPanel",
                      .panel = "ORYNRenderStatusPanel",
                      .width = 460,
                      .height = 480,
                      .slot = "showRenderStatusPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 60,
                      .title = "Render Status…"});
}
