/*
 * Declares the Shot Match panel to the registry, with its size, modify menu entry, shortcut and
 * key listing.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kShotMatchPanelKeys[] = {
    {.command = "showShotMatchPanel", .list = oryn::KeyList::keyboardHelp, .row = 126, .group = "PANELS AND VIEWERS", .name = "Shot Match…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNShotMatchPanel)
{
    // One string serves as flag, slot and listed command here; the factory attaches the panel
    // under the same one.
    registry.declare({.flag = "showShotMatchPanel",
                      .panel = "ORYNShotMatchPanel",
                      .width = 380,
                      .height = 440,
                      .slot = "showShotMatchPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "correctionPanels",
                      .menuOrder = 10,
                      .title = "Shot Match…",
                      .shortcut = "Option+Shift+Command+\"h\"",
                      .keys = kShotMatchPanelKeys});
}
