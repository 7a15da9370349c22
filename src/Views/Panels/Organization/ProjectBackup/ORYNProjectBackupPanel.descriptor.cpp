/*
 * Registers the Project Backup window entry, 400 by 480, in the "versions" menu group; its flag
 * string is the key the panel's factory is attached under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProjectBackupPanel)
{
    registry.declare({.flag = "showProjectBackupPanel",
                      .panel = "ORYNProjectBackupPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showProjectBackupPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 30,
                      .title = "Project Backup…"});
}
