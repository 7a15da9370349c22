/*
 * Registers the timecode generator panel: its flag, size, menu entry and the effect its button
 * produces.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNTimecodeGeneratorPanel)
{
    // Static, so the array outlives this function even if the registry keeps only a reference to
    // it. The text equals the caption of the panel's apply button.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Timecode", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::timecodeOverlay},
    };
    registry.declare({.flag = "showTimecodeGenPanel",
                      .panel = "ORYNTimecodeGeneratorPanel",
                      .width = 360,
                      .height = 460,
                      .slot = "showTimecodeGenPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "textAndRoles",
                      .menuOrder = 40,
                      .title = "Timecode Generator…",
                      .gives = kGives});
}
