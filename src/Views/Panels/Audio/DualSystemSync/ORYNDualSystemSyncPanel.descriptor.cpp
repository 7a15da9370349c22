#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNDualSystemSyncPanel)
{
    // Every clip cut from a synced picture gets its recording, whichever is selected.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Sync", oryn::DeclaredResult::Kind::changesSpan, {}, true},
    };
    registry.declare({.flag = "showDualSystemSyncPanel",
                      .panel = "ORYNDualSystemSyncPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showDualSystemSyncPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioSources",
                      .menuOrder = 40,
                      .title = "Dual System Sync…",
                      .gives = kGives});
}
