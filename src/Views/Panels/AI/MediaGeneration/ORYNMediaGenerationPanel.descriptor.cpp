/*
 * Declares the panel's size and its place in the window menu. The flag must match the string the
 * factory is attached under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMediaGenerationPanel)
{
    registry.declare({.flag = "showMediaGenerationPanel",
                      .panel = "ORYNMediaGenerationPanel",
                      .width = 440,
                      .height = 520,
                      .slot = "showMediaGenerationPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 360,
                      .title = "Media Generation…"});
}
