/*
 * Declares the Storyflow panel's menu entry and size to the registry, under the same
 * showStoryflowPanel flag that the factory attaches its builder to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNStoryflowView)
{
    registry.declare({.flag = "showStoryflowPanel",
                      .panel = "ORYNStoryflowView",
                      .width = 560,
                      .height = 400,
                      .slot = "showStoryflowPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 210,
                      .title = "Storyflow…"});
}
