#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kVoiceoverRecorderPanelKeys[] = {
    {.command = "showVoiceoverRecorder", .list = oryn::KeyList::keyboardHelp, .row = 117, .group = "PANELS AND VIEWERS", .name = "Voiceover Recorder…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNVoiceoverRecorderPanel)
{
    registry.declare({.flag = "showVoiceoverRecorderPanel",
                      .panel = "ORYNVoiceoverRecorderPanel",
                      .width = 380,
                      .height = 460,
                      .slot = "showVoiceoverRecorder",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "freezeAndVoice",
                      .menuOrder = 30,
                      .title = "Voiceover Recorder…",
                      .shortcut = "Option+Shift+Command+\"8\"",
                      .keys = kVoiceoverRecorderPanelKeys});
}
