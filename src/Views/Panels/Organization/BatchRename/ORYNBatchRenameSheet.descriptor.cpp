#include "Panels/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNBatchRenameSheet)
{
    registry.declare({.flag = "showBatchRenamePanel",
                      .panel = "ORYNBatchRenameSheet",
                      .width = 440,
                      .height = 480,
                      .slot = "showBatchRenamePanel",
                      .menu = oryn::PanelMenu::clip,
                      .title = "Batch Rename…"});
}
