/*
 * Declares the panel's size, menu place and title under the flag showAmbientSoundPanel, the same
 * string its factory is attached with.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAmbientSoundPanel)
{
    registry.declare({.flag = "showAmbientSoundPanel",
                      .panel = "ORYNAmbientSoundPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showAmbientSoundPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 50,
                      .title = "Ambient Sound…"});
}
