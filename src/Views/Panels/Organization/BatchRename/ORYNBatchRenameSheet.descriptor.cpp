#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNBatchRenameSheet)
{
    // The sheet keeps its own 680 × 500, wider than a standard frame may be: shown
    // bare it is seen whole rather than clipped to a smaller frame.
    registry.declare({.flag = "showBatchRenamePanel",
                      .panel = "ORYNBatchRenameSheet",
                      .presentation = oryn::FloatingPanelRow::Presentation::bare,
                      .slot = "showBatchRenamePanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "organising",
                      .menuOrder = 40,
                      .title = "Batch Rename…"});
}
