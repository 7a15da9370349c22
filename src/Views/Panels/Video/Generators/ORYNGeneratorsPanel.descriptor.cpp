#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNGeneratorsPanel)
{
    registry.declare({.flag = "showGeneratorsPanel",
                      .panel = "ORYNGeneratorsPanel",
                      .section = oryn::PanelSection::dialogs,
                      .layer = oryn::PanelLayer::hud,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showGenerators",
                      .menu = oryn::PanelMenu::file,
                      .title = "Generators…",
                      .shortcut = "Option+Command+\"u\""});
}
