/*
 * Declares the limiter panel to the registry: its flag, size, menu place and what its button
 * gives. The flag must match the one the factory attaches to, and the size repeats the panel's own
 * 340 by 500.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioPeakLimiterPanel)
{
    // Static, so the array outlives this call.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Limiter", oryn::DeclaredResult::Kind::changesSpan, {}, true}, // the master's limiter
    };
    registry.declare({.flag = "showAudioPeakLimiterPanel",
                      .panel = "ORYNAudioPeakLimiterPanel",
                      .width = 340,
                      .height = 500,
                      .slot = "showAudioPeakLimiterPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 30,
                      .title = "Peak Limiter…",
                      .gives = kGives});
}
