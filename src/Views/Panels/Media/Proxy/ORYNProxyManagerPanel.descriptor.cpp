/*
 * Declares the proxy panel as a bare sheet opened through showProxyManager, with an entry in the
 * File menu's proxies group and a keyboard shortcut.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProxyManagerPanel)
{
    registry.declare({.flag = "showProxyManager",
                      .panel = "ORYNProxyManagerPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showProxyManager",
                      .menu = oryn::PanelMenu::file,
                      .menuGroup = "proxies",
                      .menuOrder = 10,
                      .title = "Manage Proxies…",
                      .shortcut = "Option+Shift+Command+\"p\""});
}
