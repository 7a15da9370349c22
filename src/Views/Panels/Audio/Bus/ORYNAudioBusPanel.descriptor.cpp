/*
 * Declares the audio bus panel's size, menu place and title under the string its factory also
 * attaches to, so both must keep the same spelling.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioBusPanel)
{
    registry.declare({.flag = "showAudioBusPanel",
                      .panel = "ORYNAudioBusPanel",
                      .width = 320,
                      .height = 480,
                      .slot = "showAudioBusPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 10,
                      .title = "Audio Bus / Routing…"});
}
