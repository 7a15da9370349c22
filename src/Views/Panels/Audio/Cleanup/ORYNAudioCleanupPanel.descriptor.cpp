/*
 * Declares the Audio Cleanup panel to the registry: its size, its place in the Modify menu, and a
 * guard on a selected clip with its message. The flag must match the key its factory is attached
 * under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioCleanupPanel)
{
    registry.declare({.flag = "showAudioCleanupPanel",
                      .panel = "ORYNAudioCleanupPanel",
                      .width = 380,
                      .height = 460,
                      .slot = "showAudioCleanupPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Audio Cleanup.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 60,
                      .title = "Audio Cleanup…"});
}
