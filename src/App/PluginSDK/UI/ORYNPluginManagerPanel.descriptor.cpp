#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNPluginManagerPanel)
{
    registry.declare({.flag = "showPluginManagerPanel",
                      .panel = "ORYNPluginManagerPanel",
                      .width = 480,
                      .height = 560,
                      .slot = "showPluginManagerPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "customising",
                      .menuOrder = 20,
                      .title = "Plugin Manager…"});
}
