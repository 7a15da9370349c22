#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCaptionBurnPanel)
{
    registry.declare({.flag = "showCaptionBurnPanel",
                      .panel = "ORYNCaptionBurnPanel",
                      .width = 440,
                      .height = 540,
                      .slot = "showCaptionBurnPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 40,
                      .title = "Caption Burn-In…"});
}
