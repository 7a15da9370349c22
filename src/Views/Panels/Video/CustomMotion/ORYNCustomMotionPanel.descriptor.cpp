/*
 * Declares the 480 by 540 custom motion panel for the modify menu and states that its Apply Motion
 * Path button gives a customMotion effect. The factory and the effect row refer to the panel by
 * the same flag.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNCustomMotionPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Motion Path", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::customMotion},
    };
    registry.declare({.flag = "showCustomMotionPanel",
                      .panel = "ORYNCustomMotionPanel",
                      .width = 480,
                      .height = 540,
                      .slot = "showCustomMotionPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "titlesAndMotion",
                      .menuOrder = 40,
                      .title = "Custom Motion…",
                      .gives = kGives});
}
