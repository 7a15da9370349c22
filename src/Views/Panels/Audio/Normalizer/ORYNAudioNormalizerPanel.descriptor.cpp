#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioNormalizerPanel)
{
    registry.declare({.flag = "showAudioNormalizerPanel",
                      .panel = "ORYNAudioNormalizerPanel",
                      .width = 460,
                      .height = 440,
                      .slot = "showAudioNormalizerPanel",
                      .menu = oryn::PanelMenu::clip,
                      .title = "Normalize Audio…",
                      .shortcut = "Option+Shift+Command+\"9\""});
}
