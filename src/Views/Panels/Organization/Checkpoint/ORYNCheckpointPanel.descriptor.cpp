/*
 * Declares the checkpoint panel's flag, menu place and title to the registry, with the same 380 by
 * 460 size that the panel's own column uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCheckpointPanel)
{
    registry.declare({.flag = "showCheckpointPanel",
                      .panel = "ORYNCheckpointPanel",
                      .width = 380,
                      .height = 460,
                      .slot = "showCheckpointPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 20,
                      .title = "Checkpoint…"});
}
