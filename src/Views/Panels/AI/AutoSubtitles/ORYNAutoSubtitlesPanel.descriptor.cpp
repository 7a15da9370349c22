#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAutoSubtitlesPanel)
{
    registry.declare({.flag = "showAutoSubtitlesPanel",
                      .panel = "ORYNAutoSubtitlesPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showAutoSubtitlesPanel",
                      .menu = oryn::PanelMenu::clip,
                      .title = "Auto Subtitles…",
                      .shortcut = "Option+Shift+Command+\"u\""});
}
