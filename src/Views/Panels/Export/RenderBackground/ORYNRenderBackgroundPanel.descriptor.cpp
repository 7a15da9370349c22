/*
 * Declares the render background panel to the registry: its size, its place in the window menu and
 * the flag string under which its factory is attached.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNRenderBackgroundPanel)
{
    registry.declare({.flag = "showRenderBackgroundPanel",
                      .panel = "ORYNRenderBackgroundPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showRenderBackgroundPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 150,
                      .title = "Render Background…"});
}
