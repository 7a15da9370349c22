#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNThreePointEditPanel)
{
    registry.declare({.flag = "showThreePointEdit",
                      .panel = "ORYNThreePointEditPanel",
                      .section = oryn::PanelSection::dialogs,
                      .layer = oryn::PanelLayer::hud,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .condition = oryn::FloatingPanelRow::Condition::browserAssetSelected,
                      .slot = "showThreePointEdit",
                      .guard = oryn::FloatingPanelRow::Guard::browserAsset,
                      .guardText = "Select an asset in the browser first.",
                      .menu = oryn::PanelMenu::file,
                      .menuGroup = "editingAndImport",
                      .menuOrder = 30,
                      .title = "Three-Point Edit…",
                      .shortcut = "Option+Command+\"q\""});
}
