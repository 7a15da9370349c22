/*
 * Declares the music library panel's size, title and place in the modify menu to the panel
 * registry, under the flag string its factory also uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMusicLibraryPanel)
{
    registry.declare({.flag = "showMusicLibraryPanel",
                      .panel = "ORYNMusicLibraryPanel",
                      .width = 440,
                      .height = 560,
                      .slot = "showMusicLibraryPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioSources",
                      .menuOrder = 30,
                      .title = "Music Library…"});
}
