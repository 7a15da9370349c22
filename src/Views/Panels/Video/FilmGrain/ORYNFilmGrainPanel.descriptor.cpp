/*
 * Registers the film grain panel's size, menu place, shortcut and selected-clip guard, so that the
 * panel can be offered before any widget exists.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNFilmGrainPanel)
{
    // The flag must equal the key the panel's factory attaches under.
    registry.declare({.flag = "showFilmGrainPanel",
                      .panel = "ORYNFilmGrainPanel",
                      .width = 360,
                      .height = 460,
                      .slot = "showFilmGrainPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to apply Film Grain.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 20,
                      .title = "Film Grain…",
                      .shortcut = "Option+Shift+\"n\""});
}
