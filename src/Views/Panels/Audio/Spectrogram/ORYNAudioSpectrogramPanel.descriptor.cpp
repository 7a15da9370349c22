#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioSpectrogramPanel)
{
    registry.declare({.flag = "showAudioSpectrogramPanel",
                      .panel = "ORYNAudioSpectrogramPanel",
                      .width = 460,
                      .height = 400,
                      .slot = "showAudioSpectrogramPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 110,
                      .title = "Spectrogram…"});
}
