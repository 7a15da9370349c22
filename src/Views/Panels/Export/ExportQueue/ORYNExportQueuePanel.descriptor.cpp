#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNExportQueuePanel)
{
    registry.declare({.flag = "showExportQueuePanel",
                      .panel = "ORYNExportQueuePanel",
                      .width = 480,
                      .height = 540,
                      .slot = "showExportQueuePanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 90,
                      .title = "Export Queue…"});
}
