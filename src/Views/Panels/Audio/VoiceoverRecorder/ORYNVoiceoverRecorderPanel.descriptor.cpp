#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVoiceoverRecorderPanel)
{
    registry.declare({.flag = "showVoiceoverRecorderPanel",
                      .panel = "ORYNVoiceoverRecorderPanel",
                      .width = 380,
                      .height = 460,
                      .slot = "showVoiceoverRecorder",
                      .menu = oryn::PanelMenu::clip,
                      .title = "Voiceover Recorder…",
                      .shortcut = "Option+Shift+Command+\"8\""});
}
