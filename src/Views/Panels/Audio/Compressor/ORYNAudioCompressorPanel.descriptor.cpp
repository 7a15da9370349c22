/*
 * Declares the compressor panel to the registry: its size, its place in the Modify menu, and a
 * guard on a selected clip with its message. The flag must match the key its factory is attached
 * under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioCompressorPanel)
{
    registry.declare({.flag = "showCompressorPanel",
                      .panel = "ORYNAudioCompressorPanel",
                      .width = 360,
                      .height = 380,
                      .slot = "showCompressorPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open the Compressor.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioEffects",
                      .menuOrder = 30,
                      .title = "Dynamics / Compressor…"});
}
