/*
 * Declares the snapshot panel to the registry as a 400 by 480 entry in the window menu, under the
 * same flag string its factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProjectSnapshotPanel)
{
    registry.declare({.flag = "showProjectSnapshotPanel",
                      .panel = "ORYNProjectSnapshotPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showProjectSnapshotPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 40,
                      .title = "Project Snapshot…"});
}
