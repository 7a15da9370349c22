#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kColorWheelPanelKeys[] = {
    {.command = "showColorWheels", .list = oryn::KeyList::keyboardHelp, .row = 114, .group = "PANELS AND VIEWERS", .name = "Color Wheels…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNColorWheelPanel)
{
    registry.declare({.flag = "showColorWheelsPanel",
                      .panel = "ORYNColorWheelPanel",
                      .width = 420,
                      .height = 300,
                      .slot = "showColorWheels",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Color Wheels.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourBoards",
                      .menuOrder = 20,
                      .title = "Color Wheels…",
                      .shortcut = "Option+Shift+Command+\"2\"",
                      .keys = kColorWheelPanelKeys,
                      .withoutPanel = oryn::PanelFallback::inspectorColorWheels});
}
