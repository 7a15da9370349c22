#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNExportQueuePanel)
{
    registry.declare({.flag = "showExportQueuePanel",
                      .panel = "ORYNExportQueuePanel",
                      .width = 480,
                      .height = 540,
                      .slot = "showExportQueuePanel",
                      .menu = oryn::PanelMenu::window,
                      .title = "Export Queue…"});
}
