/*
 * Registers the relight panel's flag, size, menu place and the effect its button yields. The 400
 * by 540 size repeats the one in the panel's constructor.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIRelightPanel)
{
    // Static storage keeps the array alive after this function returns.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Relight", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::aiRelight},
    };
    registry.declare({.flag = "showAIRelightPanel",
                      .panel = "ORYNAIRelightPanel",
                      .width = 400,
                      .height = 540,
                      .slot = "showAIRelightPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 50,
                      .title = "AI Relight…",
                      .gives = kGives});
}
