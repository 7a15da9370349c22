/*
 * Declares the batch export panel to the registry: its flag, its 480 by 560 size and its place in
 * the window menu's projectAndOutput group.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNBatchExportPanel)
{
    registry.declare({.flag = "showBatchExportPanel",
                      .panel = "ORYNBatchExportPanel",
                      .width = 480,
                      .height = 560,
                      .slot = "showBatchExportPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 70,
                      .title = "Batch Export…"});
}
