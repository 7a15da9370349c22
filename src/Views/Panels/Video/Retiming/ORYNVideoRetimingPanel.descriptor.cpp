/*
 * Declares the retiming panel to the panel registry under its flag, with its size, its place in
 * the Modify menu and two controls listed as changing the span. The factory is attached under the
 * same flag, so both must agree.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoRetimingPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Freeze Frame", oryn::DeclaredResult::Kind::changesSpan, {}},
        {"Freeze at clip end", oryn::DeclaredResult::Kind::changesSpan, {}},
    };
    registry.declare({.flag = "showVideoRetimingPanel",
                      .panel = "ORYNVideoRetimingPanel",
                      .width = 380,
                      .height = 480,
                      .slot = "showVideoRetimingPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "retiming",
                      .menuOrder = 20,
                      .title = "Retime…",
                      .gives = kGives});
}
