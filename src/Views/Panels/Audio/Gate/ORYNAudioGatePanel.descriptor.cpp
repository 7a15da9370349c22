/*
 * Declares the Audio Gate panel to the panel registry: its size, menu place, the guard that asks
 * for a selected clip with the text for it, and the effect its "Apply to Clip" button yields.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioGatePanel)
{
    // Static storage keeps the table valid after this function returns.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply to Clip", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::audioGate},
    };
    registry.declare({.flag = "showAudioGatePanel",
                      .panel = "ORYNAudioGatePanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showAudioGatePanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the Audio Gate.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 20,
                      .title = "Audio Gate…",
                      .gives = kGives});
}
