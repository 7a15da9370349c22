#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMusicCueSheet)
{
    registry.declare({.flag = "showMusicCueSheetPanel",
                      .panel = "ORYNMusicCueSheet",
                      .width = 480,
                      .height = 520,
                      .slot = "showMusicCueSheetPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 320,
                      .title = "Music Cue Sheet…"});
}
