/*
 * Declares the menu entry and size of the mixdown panel under a flag. The factory is attached
 * under the same string, so change both together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioMixdownPanel)
{
    registry.declare({.flag = "showAudioMixdownPanel",
                      .panel = "ORYNAudioMixdownPanel",
                      .width = 400,
                      .height = 460,
                      .slot = "showAudioMixdownPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 60,
                      .title = "Mixdown…"});
}
