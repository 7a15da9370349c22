#include "Panels/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProxyManagerPanel)
{
    registry.declare({.flag = "showProxyManager",
                      .panel = "ORYNProxyManagerPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showProxyManager",
                      .menu = oryn::PanelMenu::file,
                      .title = "Manage Proxies…",
                      .shortcut = "Option+Shift+Command+\"p\""});
    // "Relink Media…" opens the same panel.
    oryn::PanelSlot relink;
    relink.slot = "relinkMedia";
    relink.flag = "showProxyManager";
    relink.whenOpen = "Open Proxy Manager to relink missing media.";
    relink.whenClosed = relink.whenOpen;
    relink.tone = oryn::WorkspaceActionTone::warning;
    relink.title = "Relink Media…";
    registry.declareSlot(relink);
}
