/*
 * Declares the portrait blur panel's size and its place in the Modify menu, and states that its
 * "Apply DOF Blur" button results in an effect.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIPortraitBlurPanel)
{
    // Static storage keeps the array valid after this function returns, whatever the registry
    // holds on to.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply DOF Blur", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::aiPortraitBlur},
    };
    registry.declare({.flag = "showAIPortraitBlurPanel",
                      .panel = "ORYNAIPortraitBlurPanel",
                      .width = 380,
                      .height = 540,
                      .slot = "showAIPortraitBlurPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 40,
                      .title = "Portrait Blur / DOF…",
                      .gives = kGives});
}
