/*
 * Registers the Clip Tagging panel's size, title and place in the clip menu, under the flag its
 * factory uses as a key.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipTaggingPanel)
{
    registry.declare({.flag = "showClipTaggingPanel",
                      .panel = "ORYNClipTaggingPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showClipTaggingPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "organising",
                      .menuOrder = 30,
                      .title = "Clip Tagging…"});
}
