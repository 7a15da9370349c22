#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNPlaylistPanel)
{
    registry.declare({.flag = "showPlaylistPanel",
                      .panel = "ORYNPlaylistPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showPlaylistPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 70,
                      .title = "Playlist…"});
}
