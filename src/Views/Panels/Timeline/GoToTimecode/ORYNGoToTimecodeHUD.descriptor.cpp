#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kGoToTimecodeHUDKeys[] = {
    {.command = "showGotoTimecode", .list = oryn::KeyList::shortcutTable, .row = 155, .group = "Navigate", .name = "Go to Timecode…", .key = "⌃P"},
    {.command = "showGotoTimecode", .list = oryn::KeyList::keyboardHelp, .row = 111, .group = "PANELS AND VIEWERS", .name = "Go To Timecode…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNGoToTimecodeHUD)
{
    using namespace oryn;
    using K = PanelDescriptor::Kind;
    using R = FloatingPanelRow;
    // The slot empties the window's draft before it shows the display.
    registry.declare({.flag = "showGotoTimecodeHUD",
                      .panel = "ORYNGoToTimecodeHUD",
                      .kind = K::editDialog,
                      .section = PanelSection::dialogs,
                      .layer = PanelLayer::hud,
                      .presentation = R::Presentation::popFromTop,
                      .slot = "showGotoTimecode",
                      .opening = R::Opening::openOnly,
                      .prepares = true,
                      .motion = R::Motion::hudSpring,
                      .menu = PanelMenu::mark,
                      .menuGroup = "goTo",
                      .menuOrder = 10,
                      .title = "Go To Timecode…",
                      .shortcut = "Option+Shift+Command+\"/\"",
                      .keys = kGoToTimecodeHUDKeys});
}
