/*
 * Declares the panel's flag, slot and Window menu entry; the 380 by 500 size repeats the numbers
 * in the panel's look().
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSubtitleStylesPanel)
{
    registry.declare({.flag = "showSubtitleStylesPanel",
                      .panel = "ORYNSubtitleStylesPanel",
                      .width = 380,
                      .height = 500,
                      .slot = "showSubtitleStylesPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 160,
                      .title = "Subtitle Styles…"});
}
