/*
 * Declares the mosaic panel's flag, size and place in the modify menu, and the effect its button
 * produces.
 */
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Effects/EffectTypeName.h"

ORYN_PANEL_DESCRIPTOR(ORYNMosaicLayoutPanel)
{
    // Static storage lets the entry outlive this function, so the registry may keep referring to
    // it. The label repeats the text of the panel's apply button.
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Layout", oryn::DeclaredResult::Kind::effect, oryn::EffectTypeName::mosaicLayout},
    };
    registry.declare({.flag = "showMosaicLayoutPanel",
                      .panel = "ORYNMosaicLayoutPanel",
                      .width = 440,
                      .height = 540,
                      .slot = "showMosaicLayoutPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 20,
                      .title = "Mosaic Layout…",
                      .gives = kGives});
}
