/*
 * Declares the sync offset panel at 400 by 480 and places it in the modify menu; its flag string
 * must match the one in the factory and effect row.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioSyncOffsetPanel)
{
    registry.declare({.flag = "showAudioSyncOffsetPanel",
                      .panel = "ORYNAudioSyncOffsetPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showAudioSyncOffsetPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioSources",
                      .menuOrder = 50,
                      .title = "Audio Sync Offset…"});
}
