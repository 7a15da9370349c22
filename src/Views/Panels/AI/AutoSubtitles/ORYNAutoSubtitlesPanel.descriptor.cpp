/*
 * Declares the Auto Subtitles panel to the panel registry, together with the listing that puts its
 * command in the keyboard help.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kAutoSubtitlesPanelKeys[] = {
    {.command = "showAutoSubtitlesPanel", .list = oryn::KeyList::keyboardHelp, .row = 121, .group = "PANELS AND VIEWERS", .name = "Auto Subtitles…"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNAutoSubtitlesPanel)
{
    // The flag is the string the panel's factory attaches under, so both must change together. The
    // listing's command repeats it too.
    registry.declare({.flag = "showAutoSubtitlesPanel",
                      .panel = "ORYNAutoSubtitlesPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showAutoSubtitlesPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "freezeAndVoice",
                      .menuOrder = 20,
                      .title = "Auto Subtitles…",
                      .shortcut = "Option+Shift+Command+\"u\"",
                      .keys = kAutoSubtitlesPanelKeys});
}
