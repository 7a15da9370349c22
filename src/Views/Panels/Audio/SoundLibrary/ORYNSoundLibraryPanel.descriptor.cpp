/*
 * Registers the sound library panel as a 420 by 540 window in the modify menu's audio tools group,
 * at order 150.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSoundLibraryPanel)
{
    registry.declare({.flag = "showSoundLibraryPanel",
                      .panel = "ORYNSoundLibraryPanel",
                      .width = 420,
                      .height = 540,
                      .slot = "showSoundLibraryPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 150,
                      .title = "Sound Library…"});
}
