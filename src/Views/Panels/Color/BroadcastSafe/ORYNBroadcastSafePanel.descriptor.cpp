#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNBroadcastSafePanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Broadcast Safe", oryn::DeclaredResult::Kind::effect, "broadcast_safe"},
    };
    registry.declare({.flag = "showBroadcastSafePanel",
                      .panel = "ORYNBroadcastSafePanel",
                      .width = 380,
                      .height = 460,
                      .slot = "showBroadcastSafePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 60,
                      .title = "Broadcast Safe…",
                      .gives = kGives});
}
