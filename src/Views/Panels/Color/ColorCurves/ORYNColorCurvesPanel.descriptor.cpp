/*
 * Registers the curves panel as a composite 380 wide, with its menu entry, shortcut and key list
 * row, and asks for a selected clip before it opens.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kColorCurvesPanelKeys[] = {
    {.command = "showColorCurves", .list = oryn::KeyList::keyboardHelp, .row = 115, .group = "PANELS AND VIEWERS", .name = "Color Curves…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNColorCurvesPanel)
{
    // The flag is the string that the factory attaches under and that the effect row names as its
    // showFlag, so the three must change together. The slot is likewise the command of the key
    // listing above.
    registry.declare({.flag = "showColorCurvesPanel",
                      .panel = "ORYNColorCurvesEditor",
                      .presentation = oryn::FloatingPanelRow::Presentation::composite,
                      .width = 380,
                      .slot = "showColorCurves",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Color Curves.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourBoards",
                      .menuOrder = 30,
                      .title = "Color Curves…",
                      .shortcut = "Option+Shift+Command+\"3\"",
                      .keys = kColorCurvesPanelKeys});
}
