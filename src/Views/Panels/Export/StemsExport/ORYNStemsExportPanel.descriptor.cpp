#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNStemsExportPanel)
{
    registry.declare({.flag = "showStemsExporter",
                      .panel = "ORYNStemsExportPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showStemsExporter",
                      .menu = oryn::PanelMenu::view,
                      .title = "Export Audio Stems…",
                      .shortcut = "Option+Command+\"8\""});
}
