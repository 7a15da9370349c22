/*
 * Registers the sound design panel as a 420 by 520 window in the modify menu, with the same flag
 * string its factory is attached under, and declares that its Insert button changes a span.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSoundDesignPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Insert", oryn::DeclaredResult::Kind::changesSpan, {}},
    };
    registry.declare({.flag = "showSoundDesignPanel",
                      .panel = "ORYNSoundDesignPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showSoundDesignPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 140,
                      .title = "Sound Design…",
                      .gives = kGives});
}
