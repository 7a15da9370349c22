#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNDetachedAudioPanel)
{
    registry.declare({.flag = "showDetachedAudioPanel",
                      .panel = "ORYNDetachedAudioPanel",
                      .width = 440,
                      .height = 400,
                      .slot = "showDetachedAudioPanel",
                      .menu = oryn::PanelMenu::view,
                      .title = "Detached Audio…",
                      .shortcut = "Option+Shift+Command+\"j\""});
}
