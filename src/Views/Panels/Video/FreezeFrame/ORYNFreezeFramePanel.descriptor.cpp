/*
 * Declares the freeze-frame panel to the registry: its size, menu entry, shortcut, key-list row
 * and the kind of result its insert button gives.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kFreezeFramePanelKeys[] = {
    {.command = "showFreezeFramePanel", .list = oryn::KeyList::keyboardHelp, .row = 110, .group = "PANELS AND VIEWERS", .name = "Freeze Frame…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNFreezeFramePanel)
{
    // Static storage keeps the array valid after this function returns. The text is the same as
    // the insert button's idle label in the panel.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Insert Freeze Frame", oryn::DeclaredResult::Kind::changesSpan, {}},
    };
    // The flag must equal the key used by the factory, and the size repeats the one in the panel's
    // constructor.
    registry.declare({.flag = "showFreezeFramePanel",
                      .panel = "ORYNFreezeFramePanel",
                      .width = 360,
                      .height = 440,
                      .slot = "showFreezeFramePanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to insert a freeze frame.",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "freezeAndVoice",
                      .menuOrder = 10,
                      .title = "Freeze Frame…",
                      .shortcut = "Option+Shift+Command+\"f\"",
                      .keys = kFreezeFramePanelKeys,
                      .gives = kGives});
}
