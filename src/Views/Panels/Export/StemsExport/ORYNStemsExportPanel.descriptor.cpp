#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kStemsExportPanelKeys[] = {
    {.command = "showStemsExporter", .list = oryn::KeyList::shortcutTable, .row = 144, .group = "Import", .name = "Export Stems…", .key = ""},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNStemsExportPanel)
{
    registry.declare({.flag = "showStemsExporter",
                      .panel = "ORYNStemsExportPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showStemsExporter",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "stems",
                      .menuOrder = 10,
                      .title = "Export Audio Stems…",
                      .shortcut = "Option+Command+\"8\"",
                      .keys = kStemsExportPanelKeys});
}
