#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kGeneratorsPanelKeys[] = {
    {.command = "showGenerators", .list = oryn::KeyList::shortcutTable, .row = 145, .group = "Import", .name = "Show Generators Browser", .key = ""},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNGeneratorsPanel)
{
    registry.declare({.flag = "showGeneratorsPanel",
                      .panel = "ORYNGeneratorsPanel",
                      .section = oryn::PanelSection::dialogs,
                      .layer = oryn::PanelLayer::hud,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showGenerators",
                      .menu = oryn::PanelMenu::file,
                      .menuGroup = "editingAndImport",
                      .menuOrder = 20,
                      .title = "Generators…",
                      .shortcut = "Option+Command+\"u\"",
                      .keys = kGeneratorsPanelKeys});
}
