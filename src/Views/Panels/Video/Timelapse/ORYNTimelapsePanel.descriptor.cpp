#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNTimelapsePanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Timelapse", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::timelapse},
    };
    registry.declare({.flag = "showTimelapsePanel",
                      .panel = "ORYNTimelapsePanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showTimelapsePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 30,
                      .title = "Timelapse…",
                      .gives = kGives});
}
