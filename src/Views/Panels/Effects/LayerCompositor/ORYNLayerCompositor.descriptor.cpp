/*
 * Declares the Layer Compositor's window-menu entry and its 420 by 500 size. The flag string is
 * the one its factory attaches under, so both must change together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLayerCompositor)
{
    registry.declare({.flag = "showLayerCompositorPanel",
                      .panel = "ORYNLayerCompositor",
                      .width = 420,
                      .height = 500,
                      .slot = "showLayerCompositorPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 120,
                      .title = "Layer Compositor…"});
}
