/*
 * Declares the rack to the registry with its menu place, shortcut and size, the same 380 by 480
 * the panel's constructor uses. The slot name differs from the flag, which the factory file
 * repeats.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioEffectsRackPanel)
{
    registry.declare({.flag = "showAudioEffectsRackPanel",
                      .panel = "ORYNAudioEffectsRackPanel",
                      .width = 380,
                      .height = 480,
                      .slot = "showAudioEffectsRack",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioEffects",
                      .menuOrder = 10,
                      .title = "Audio Effects…",
                      .shortcut = "Option+Shift+Command+\"a\""});
}
