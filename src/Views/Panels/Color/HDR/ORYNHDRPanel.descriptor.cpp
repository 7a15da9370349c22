/*
 * Registers the panel's launch data: a fixed 360 by 400 size, its Modify menu place, shortcut and
 * key-list row. The "showHDRPanel" flag ties this entry to the factory and the effect writer row,
 * which repeat the same string.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kHDRPanelKeys[] = {
    {.command = "showHDRPanel", .list = oryn::KeyList::keyboardHelp, .row = 127, .group = "PANELS AND VIEWERS", .name = "HDR…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNHDRPanel)
{
    // The guard asks for a selected clip, since the panel edits the settings stored on one.
    registry.declare({.flag = "showHDRPanel",
                      .panel = "ORYNHDRPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showHDRPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open HDR controls.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "correctionPanels",
                      .menuOrder = 20,
                      .title = "HDR…",
                      .shortcut = "Option+Shift+Command+\"y\"",
                      .keys = kHDRPanelKeys});
}
