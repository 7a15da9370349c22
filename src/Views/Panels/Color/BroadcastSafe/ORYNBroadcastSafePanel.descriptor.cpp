/*
 * Registers the Broadcast Safe panel's size, Modify menu entry and the effect its button gives,
 * under the flag string "showBroadcastSafePanel", which the panel's factory and effect writer row
 * repeat, so all three must be changed together.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNBroadcastSafePanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Broadcast Safe", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::broadcastSafe},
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
