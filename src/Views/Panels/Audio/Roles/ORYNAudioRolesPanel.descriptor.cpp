#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioRolesPanel)
{
    registry.declare({.flag = "showAudioRolesPanel",
                      .panel = "ORYNAudioRolesPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showAudioRolesPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 120,
                      .title = "Audio Roles…"});
}
