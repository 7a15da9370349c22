/*
 * Declares the audio role mixer to the panel registry, with its place, menu entry, status texts
 * and key listing.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kAudioRoleMixerKeys[] = {
    {.command = "toggleAudioRoleMixer", .list = oryn::KeyList::shortcutTable, .row = 103, .group = "Audio", .name = "Show Audio Role Mixer", .key = "⌃⌘R"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNAudioRoleMixer)
{
    // The flag is the string under which the panel's factory is attached, so renaming it here
    // means renaming it there too. The width of 380 likewise repeats the maximum the mixer widget
    // sets on itself.
    registry.declare({.flag = "showAudioRoleMixer",
                      .panel = "ORYNAudioRoleMixer",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::slideIn,
                      .maxWidth = 380,
                      .slot = "toggleAudioRoleMixer",
                      .motion = oryn::FloatingPanelRow::Motion::defaultCurve,
                      .shownStatus = "Audio Roles Mixer shown.",
                      .hiddenStatus = "Audio Roles Mixer hidden.",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "animation",
                      .menuOrder = 10,
                      .title = "Audio Roles Mixer",
                      .shortcut = "Command+\"6\"",
                      .keys = kAudioRoleMixerKeys});
}
