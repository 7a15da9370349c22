#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kSettingsViewKeys[] = {
    {.command = "openSettings", .list = oryn::KeyList::shortcutTable, .row = 3, .group = "File", .name = "Preferences"},
};
// clang-format on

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
                      .menuGroup = "settings",
                      .menuOrder = 10,
                      .title = "Settings",
                      .shortcut = "Command+\",\"",
                      .keys = kSettingsViewKeys});
}
