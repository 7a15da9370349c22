/*
 * Declares how the stabilization panel is opened and presented: a 340 by 520 floating frame
 * guarded by a selected clip, with a menu entry, a shortcut and a line in the keyboard help.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kStabilizationPanelKeys[] = {
    {.command = "showStabilizationPanel", .list = oryn::KeyList::keyboardHelp, .row = 123, .group = "PANELS AND VIEWERS", .name = "Stabilize Video…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNStabilizationPanel)
{
    // The same flag string names the command in the key listing above and is what the panel's
    // factory attaches to, so these places have to change together.
    registry.declare({.flag = "showStabilizationPanel",
                      .panel = "ORYNStabilizationPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 340,
                      .height = 520,
                      .slot = "showStabilizationPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Stabilization.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "pictureEffects",
                      .menuOrder = 40,
                      .title = "Stabilize Video…",
                      .shortcut = "Option+Shift+Command+\"s\"",
                      .keys = kStabilizationPanelKeys});
}
