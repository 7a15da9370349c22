/*
 * Declares the saved-presets panel to the registry, with its place in the view menu, its shortcut
 * and the status texts for opening and closing. The factory attaches its builder under the same
 * flag string, so the two must stay equal.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorGradePresetsPanel)
{
    registry.declare({.flag = "showGradePresetsPanel",
                      .panel = "ORYNColorGradePresetsPanel",
                      .section = oryn::PanelSection::sheets,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showGradePresetsPanel",
                      .shownStatus = "Grade Presets open.",
                      .hiddenStatus = "Grade Presets closed.",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "editorPanels",
                      .menuOrder = 50,
                      .title = "Color Grade Presets…",
                      .shortcut = "Command+\"7\""});
}
