/*
 * Registers the Video Filters panel as data: its size, menu place, shortcut, clip guard and
 * key-list row. No panel is built here.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kVideoFiltersPanelKeys[] = {
    {.command = "showVideoFiltersPanel", .list = oryn::KeyList::keyboardHelp, .row = 129, .group = "PANELS AND VIEWERS", .name = "Video Filters…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNVideoFiltersPanel)
{
    // The flag string is the key under which the panel's factory is attached, so the two must
    // change together. The key listing's command repeats the slot name, and here flag, slot and
    // command are the same string.
    registry.declare({.flag = "showVideoFiltersPanel",
                      .panel = "ORYNVideoFiltersPanel",
                      .width = 360,
                      .height = 500,
                      .slot = "showVideoFiltersPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Video Filters.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 10,
                      .title = "Video Filters…",
                      .shortcut = "Option+Shift+Command+\"i\"",
                      .keys = kVideoFiltersPanelKeys});
}
