#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kEQPanelKeys[] = {
    {.command = "showEQPanel", .list = oryn::KeyList::keyboardHelp, .row = 124, .group = "PANELS AND VIEWERS", .name = "Equalization…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNEQPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::parametricEq},
    };
    registry.declare({.flag = "showEQPanel",
                      .panel = "ORYNEQPanel",
                      .width = 480,
                      .height = 320,
                      .slot = "showEQPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the EQ.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioEffects",
                      .menuOrder = 20,
                      .title = "Equalization…",
                      .shortcut = "Option+Shift+Command+\"q\"",
                      .keys = kEQPanelKeys,
                      .gives = kGives});
}
