/*
 * Declares the detached audio panel's menu entry, shortcut, size and key list row. The string
 * "showDetachedAudioPanel" is the flag, the slot and the listed command, and the panel's factory
 * is attached under it too, so these must change together.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kDetachedAudioPanelKeys[] = {
    {.command = "showDetachedAudioPanel", .list = oryn::KeyList::keyboardHelp, .row = 120, .group = "PANELS AND VIEWERS", .name = "Detached Audio…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNDetachedAudioPanel)
{
    // Width and height match the size the panel passes to Kit::panelColumn.
    registry.declare({.flag = "showDetachedAudioPanel",
                      .panel = "ORYNDetachedAudioPanel",
                      .width = 440,
                      .height = 400,
                      .slot = "showDetachedAudioPanel",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "editorPanels",
                      .menuOrder = 80,
                      .title = "Detached Audio…",
                      .shortcut = "Option+Shift+Command+\"j\"",
                      .keys = kDetachedAudioPanelKeys});
}
