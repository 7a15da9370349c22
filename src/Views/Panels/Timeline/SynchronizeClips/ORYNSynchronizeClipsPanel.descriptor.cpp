/*
 * Puts the Synchronize Clips panel in the clip menu's clipTools group, under the
 * showSynchronizeClipsPanel flag, which must match the one its factory is attached to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSynchronizeClipsPanel)
{
    registry.declare({.flag = "showSynchronizeClipsPanel",
                      .panel = "ORYNSynchronizeClipsPanel",
                      .width = 400,
                      .height = 440,
                      .slot = "showSynchronizeClipsPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 10,
                      .title = "Synchronize Clips (Panel)…"});
}
