/*
 * Registers the Focus Clips panel in the Clip menu, with the same 340 by 420 size its constructor
 * uses and its factory's flag.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNFocusClipPanel)
{
    registry.declare({.flag = "showFocusClipPanel",
                      .panel = "ORYNFocusClipPanel",
                      .width = 340,
                      .height = 420,
                      .slot = "showFocusClipPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 50,
                      .title = "Focus Clip…"});
}
