/*
 * Declares the LUT browser to the panel registry as a 400 × 440 entry in the modify menu, with a
 * shortcut and a row in the keyboard help. The flag is also the key the factory and the effect row
 * use, so the strings must stay equal.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kLUTBrowserPanelKeys[] = {
    {.command = "showLUTBrowser", .list = oryn::KeyList::keyboardHelp, .row = 109, .group = "PANELS AND VIEWERS", .name = "Apply LUT…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNLUTBrowserPanel)
{
    registry.declare({.flag = "showLUTBrowserPanel",
                      .panel = "ORYNLUTBrowserPanel",
                      .width = 400,
                      .height = 440,
                      .slot = "showLUTBrowser",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "pictureEffects",
                      .menuOrder = 50,
                      .title = "Apply LUT…",
                      .shortcut = "Option+Shift+Command+\"l\"",
                      .keys = kLUTBrowserPanelKeys});
}
