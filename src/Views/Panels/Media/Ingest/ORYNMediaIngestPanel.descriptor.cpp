#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMediaIngestPanel)
{
    registry.declare({.flag = "showMediaIngestPanel",
                      .panel = "ORYNMediaIngestPanel",
                      .width = 480,
                      .height = 540,
                      .slot = "showMediaIngestPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 90,
                      .title = "Media Ingest…"});
}
