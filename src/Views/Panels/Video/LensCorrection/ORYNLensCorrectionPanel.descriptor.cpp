/*
 * Declares as data how the Lens Correction panel is reached: its flag, size, menu place, shortcut,
 * the guard that wants a selected clip, and its line in the key lists.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kLensCorrectionPanelKeys[] = {
    {.command = "showLensCorrectionPanel", .list = oryn::KeyList::keyboardHelp, .row = 128, .group = "PANELS AND VIEWERS", .name = "Lens Correction…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNLensCorrectionPanel)
{
    // The flag string is also the key that the factory attaches to and the showFlag of the effect
    // row, so the three must change together.
    registry.declare({.flag = "showLensCorrectionPanel",
                      .panel = "ORYNLensCorrectionPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showLensCorrectionPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Lens Correction.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "correctionPanels",
                      .menuOrder = 30,
                      .title = "Lens Correction…",
                      .shortcut = "Option+Shift+Command+\"o\"",
                      .keys = kLensCorrectionPanelKeys});
}
