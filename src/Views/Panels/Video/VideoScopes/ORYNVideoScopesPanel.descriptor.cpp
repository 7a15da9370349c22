/*
 * Registers the Video Scopes panel as data: size, shadow, menu place, shortcut, key-list row and
 * the fallback used without the panel.
 */
#include "Actions/Registry/PanelRegistry.h"

// Where the key lists show the panel's command.
// clang-format off
constexpr oryn::KeyListing kVideoScopesPanelKeys[] = {
    {.command = "showVideoScopes", .list = oryn::KeyList::keyboardHelp, .row = 116, .group = "PANELS AND VIEWERS", .name = "Video Scopes"},
};
// clang-format on

ORYN_PANEL_DESCRIPTOR(ORYNVideoScopesPanel)
{
    // Flag and slot differ here: the factory is attached under "showVideoScopesPanel", while the
    // key listing's command repeats the slot, "showVideoScopes". Renaming one of these strings
    // means renaming its partner as well.
    registry.declare({.flag = "showVideoScopesPanel",
                      .panel = "ORYNVideoScopesPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::strongShadow,
                      .width = 480,
                      .height = 340,
                      .slot = "showVideoScopes",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "editorPanels",
                      .menuOrder = 60,
                      .title = "Video Scopes",
                      .shortcut = "Option+Shift+Command+\"7\"",
                      .keys = kVideoScopesPanelKeys,
                      .withoutPanel = oryn::PanelFallback::viewerScopes});
}
