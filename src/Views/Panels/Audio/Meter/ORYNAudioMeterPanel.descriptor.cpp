#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioMeterPanel)
{
    registry.declare({.flag = "showAudioMeterPanel",
                      .panel = "ORYNAudioMeterPanel",
                      .width = 200,
                      .height = 340,
                      .slot = "showAudioMeterPanel",
                      .menu = oryn::PanelMenu::clip,
                      .title = "Audio Meter",
                      .shortcut = "Option+Shift+Command+\"0\""});
}
