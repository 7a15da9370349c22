/*
 * Declares the panel's size, title and clip menu place under the flag showSceneOrganizerPanel, the
 * same string its factory is attached under, so the two must change together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSceneOrganizer)
{
    registry.declare({.flag = "showSceneOrganizerPanel",
                      .panel = "ORYNSceneOrganizer",
                      .width = 440,
                      .height = 540,
                      .slot = "showSceneOrganizerPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 80,
                      .title = "Scene Organizer…"});
}
