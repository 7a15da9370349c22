/*
 * Declares the scaler panel to the registry: its frame, its place in the modify menu, its shortcut
 * and the effect its button yields. The flag is also the string under which the factory attaches
 * the panel and which the effect-writer row names, so a change to it has to be made in all three.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kVideoScalerPanelKeys[] = {
    {.command = "showVideoScaler", .list = oryn::KeyList::keyboardHelp, .row = 122, .group = "PANELS AND VIEWERS", .name = "Video Scaler / Reformat…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNVideoScalerPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Scaling", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::spatialConform},
    };
    // The slot matches the command in the key listing; the flag differs from both by its "Panel"
    // ending.
    registry.declare({.flag = "showVideoScalerPanel",
                      .panel = "ORYNVideoScalerPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 340,
                      .height = 560,
                      .slot = "showVideoScaler",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "pictureEffects",
                      .menuOrder = 20,
                      .title = "Video Scaler / Reformat…",
                      .shortcut = "Option+Shift+Command+\"r\"",
                      .keys = kVideoScalerPanelKeys,
                      .gives = kGives});
}
