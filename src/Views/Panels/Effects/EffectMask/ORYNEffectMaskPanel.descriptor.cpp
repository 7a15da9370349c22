/*
 * Registers the mask panel and two commands that share the flag "showEffectMaskPanel":
 * "addEffectMask" in the Modify menu, which needs a selected clip, and a plain toggle in the
 * Window menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNEffectMaskPanel)
{
    registry.declare({.flag = "showEffectMaskPanel",
                      .panel = "ORYNEffectMaskPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 320,
                      .slot = "addEffectMask",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to add a mask to.",
                      .shownStatus = "Effect Masks open.",
                      .hiddenStatus = "Effect Masks closed.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "pictureEffects",
                      .menuOrder = 10,
                      .title = "Add Effect Mask…"});
    // The Window menu's plain toggle of the panel, beside the guarded "addEffectMask".
    oryn::PanelSlot masks;
    // Slot and flag carry the same string here. The flag has to match the one declared above, and
    // the factory attaches its widget under it too, so a rename touches all of them.
    masks.slot = "showEffectMaskPanel";
    masks.flag = "showEffectMaskPanel";
    masks.title = "Effect Mask…";
    masks.menu = oryn::PanelMenu::window;
    masks.menuGroup = "tools";
    masks.menuOrder = 280;
    registry.declareSlot(masks);
}
