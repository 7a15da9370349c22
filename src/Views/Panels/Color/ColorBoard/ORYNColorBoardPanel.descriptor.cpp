/*
 * Registers the Color Board's size, Modify menu entry, shortcut and keyboard help row, with a
 * guard text asking for a selected clip.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kColorBoardPanelKeys[] = {
    {.command = "showColorBoard", .list = oryn::KeyList::keyboardHelp, .row = 113, .group = "PANELS AND VIEWERS", .name = "Color Board…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNColorBoardPanel)
{
    // The flag is the key that the factory and writer row repeat, while the slot carries the
    // shorter command name used in the key listing. Width and height match kWidth and kHeight in
    // the panel.
    registry.declare({.flag = "showColorBoardPanel",
                      .panel = "ORYNColorBoardPanel",
                      .width = 400,
                      .height = 360,
                      .slot = "showColorBoard",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the Color Board.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourBoards",
                      .menuOrder = 10,
                      .title = "Color Board…",
                      .shortcut = "Option+Shift+Command+\"1\"",
                      .keys = kColorBoardPanelKeys});
}
