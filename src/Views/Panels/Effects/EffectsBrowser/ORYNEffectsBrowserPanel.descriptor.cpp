#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNEffectsBrowserPanel)
{
    registry.declare({.flag = "showEffectsBrowser",
                      .panel = "ORYNEffectsBrowserPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::sheet,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showEffectsBrowser",
                      .menu = oryn::PanelMenu::file,
                      .title = "Effects Browser",
                      .shortcut = "Command+\"5\""});
}
