/*
 * Declares the panel's registry row: its size, its place in the modify menu, the selected-clip
 * guard with its message, and the one effect its button gives.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNRollingShutterPanel)
{
    // Static storage keeps the array alive after this function returns, so a registry that holds
    // on to it through .gives still points at valid data.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Correction", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::rollingShutter},
    };
    registry.declare({.flag = "showRollingShutterPanel",
                      .panel = "ORYNRollingShutterPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showRollingShutterPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to correct Rolling Shutter.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 30,
                      .title = "Rolling Shutter Correction…",
                      .gives = kGives});
}
