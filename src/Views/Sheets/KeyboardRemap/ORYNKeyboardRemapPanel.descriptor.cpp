/*
 * Registers the remap sheet as a window sheet of 440 by 540, with one key listing that puts its
 * command in the shortcut table under "Misc".
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kKeyboardRemapPanelKeys[] = {
    {.command = "showKeyboardRemapper", .list = oryn::KeyList::shortcutTable, .row = 163, .group = "Misc", .name = "Customize Commands…", .key = "⌥⌘/"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNKeyboardRemapPanel)
{
    using K = oryn::PanelDescriptor::Kind;
    // The flag, the slot and the listing's command all carry the same text.
    registry.declare({.flag = "showKeyboardRemapper",
                      .panel = "ORYNKeyboardRemapPanel",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .width = 440,
                      .height = 540,
                      .slot = "showKeyboardRemapper",
                      .opening = oryn::FloatingPanelRow::Opening::openOnly,
                      .keys = kKeyboardRemapPanelKeys});
}
