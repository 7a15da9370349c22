#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kNoiseReductionPanelKeys[] = {
    {.command = "showNoiseReductionPanel", .list = oryn::KeyList::keyboardHelp, .row = 125, .group = "PANELS AND VIEWERS", .name = "Noise Reduction…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNNoiseReductionPanel)
{
    registry.declare({.flag = "showNoiseReductionPanel",
                      .panel = "ORYNNoiseReductionPanel",
                      .width = 360,
                      .height = 420,
                      .slot = "showNoiseReductionPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Noise Reduction.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioEffects",
                      .menuOrder = 40,
                      .title = "Noise Reduction…",
                      .shortcut = "Option+Shift+Command+\"n\"",
                      .keys = kNoiseReductionPanelKeys});
}
