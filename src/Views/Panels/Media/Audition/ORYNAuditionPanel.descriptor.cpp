/*
 * Declares the audition panel's size, clip menu place and title, and what its "Create Audition"
 * button gives.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAuditionPanel)
{
    // Static storage keeps the array alive after this function returns, should the registry hold a
    // reference.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Create Audition", oryn::DeclaredResult::Kind::sameOutput, {}},
    };
    registry.declare({.flag = "showAuditionPanel",
                      .panel = "ORYNAuditionPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showAuditionPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "organising",
                      .menuOrder = 50,
                      .title = "Audition…",
                      .gives = kGives});
}
