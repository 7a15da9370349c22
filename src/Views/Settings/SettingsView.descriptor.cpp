#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(SettingsView)
{
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showSettingsPanel",
                      .panel = "SettingsView",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .slot = "openSettings",
                      .opening = oryn::PanelHosting::Opening::openOnly,
                      .shownStatus = "Settings opened.",
                      .hiddenStatus = "Settings opened.",
                      .menu = oryn::PanelMenu::window,
                      .title = "Settings",
                      .shortcut = "Command+\",\""});
}
