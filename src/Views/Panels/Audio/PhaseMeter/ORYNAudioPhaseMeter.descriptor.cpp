/*
 * Declares the phase meter to the panel registry with its flag, size and menu place; the flag must
 * match the factory's, and the size the panel's own.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioPhaseMeter)
{
    registry.declare({.flag = "showAudioPhaseMeterPanel",
                      .panel = "ORYNAudioPhaseMeter",
                      .width = 300,
                      .height = 360,
                      .slot = "showAudioPhaseMeterPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 40,
                      .title = "Phase Meter…"});
}
