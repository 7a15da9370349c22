#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNRolesEditorPanel)
{
    registry.declare({.flag = "showRolesEditor",
                      .panel = "ORYNRolesEditorPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showRolesEditor",
                      .shownStatus = "Roles Editor open.",
                      .hiddenStatus = "Roles Editor closed.",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "editorPanels",
                      .menuOrder = 30,
                      .title = "Edit Roles…",
                      .shortcut = "Option+Shift+\"e\""});
}
