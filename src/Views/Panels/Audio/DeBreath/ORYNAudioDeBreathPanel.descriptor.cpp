/*
 * Declares the breath removal panel to the registry: the flag it opens by, its size, its place in
 * the Modify menu and its title.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioDeBreathPanel)
{
    registry.declare({.flag = "showAudioDeBreathPanel",
                      .panel = "ORYNAudioDeBreathPanel",
                      .width = 380,
                      .height = 500,
                      .slot = "showAudioDeBreathPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 70,
                      .title = "De-Breath…"});
}
