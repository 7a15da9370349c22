#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNKeyframeAnimator)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Animation", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::videoAnimation},
    };
    registry.declare({.flag = "showKeyframeEditor",
                      .panel = "ORYNKeyframeAnimator",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 400,
                      .height = 360,
                      .slot = "showKeyframeEditor",
                      .prepares = true,
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the Keyframe Editor.",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "animation",
                      .menuOrder = 40,
                      .title = "Keyframe Editor…",
                      .gives = kGives});
}
