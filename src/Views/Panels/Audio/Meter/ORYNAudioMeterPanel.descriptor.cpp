/*
 * Declares the audio meter panel to the registry with its size, menu place, shortcut and key-list
 * entry.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kAudioMeterPanelKeys[] = {
    {.command = "showAudioMeterPanel", .list = oryn::KeyList::keyboardHelp, .row = 119, .group = "PANELS AND VIEWERS", .name = "Audio Meter"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNAudioMeterPanel)
{
    // The flag is also the string the factory is attached under, so change both together. Width
    // and height match the 200 by 340 the panel builds its own column with.
    registry.declare({.flag = "showAudioMeterPanel",
                      .panel = "ORYNAudioMeterPanel",
                      .width = 200,
                      .height = 340,
                      .slot = "showAudioMeterPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "audioPanels",
                      .menuOrder = 30,
                      .title = "Audio Meter",
                      .shortcut = "Option+Shift+Command+\"0\"",
                      .keys = kAudioMeterPanelKeys});
}
