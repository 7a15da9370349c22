/*
 * Declares the panel to the registry with its size, window menu entry and title; the slot name
 * must match the one its factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNNovelFeaturesPanel)
{
    registry.declare({.flag = "showNovelFeaturesPanel",
                      .panel = "ORYNNovelFeaturesPanel",
                      .width = 460,
                      .height = 560,
                      .slot = "showNovelFeaturesPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "customising",
                      .menuOrder = 30,
                      .title = "What's New…"});
}
