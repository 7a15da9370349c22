/*
 * Registers the effects browser as a bare sheet with a File menu command, a shortcut and a row in
 * the shortcut list.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kEffectsBrowserPanelKeys[] = {
    {.command = "showEffectsBrowser", .list = oryn::KeyList::shortcutTable, .row = 146, .group = "Import", .name = "Show Effects Browser"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNEffectsBrowserPanel)
{
    // Flag and slot share one string. The key row above names it as its command and the factory
    // attaches its widget under it, so the places change together.
    registry.declare({.flag = "showEffectsBrowser",
                      .panel = "ORYNEffectsBrowserPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showEffectsBrowser",
                      .menu = oryn::PanelMenu::file,
                      .menuGroup = "editingAndImport",
                      .menuOrder = 10,
                      .title = "Effects Browser",
                      .shortcut = "Command+\"5\"",
                      .keys = kEffectsBrowserPanelKeys});
}
