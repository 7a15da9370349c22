#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kAudioNormalizerPanelKeys[] = {
    {.command = "showAudioNormalizerPanel", .list = oryn::KeyList::keyboardHelp, .row = 118, .group = "PANELS AND VIEWERS", .name = "Normalize Audio…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNAudioNormalizerPanel)
{
    registry.declare({.flag = "showAudioNormalizerPanel",
                      .panel = "ORYNAudioNormalizerPanel",
                      .width = 460,
                      .height = 440,
                      .slot = "showAudioNormalizerPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "audioPanels",
                      .menuOrder = 10,
                      .title = "Normalize Audio…",
                      .shortcut = "Option+Shift+Command+\"9\"",
                      .keys = kAudioNormalizerPanelKeys});
}
