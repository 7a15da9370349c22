#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTimelapsePanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Timelapse", oryn::DeclaredResult::Kind::effect, "timelapse"},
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
