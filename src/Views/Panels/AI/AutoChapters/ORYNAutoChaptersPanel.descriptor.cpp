#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAutoChaptersPanel)
{
    registry.declare({.flag = "showAutoChaptersPanel",
                      .panel = "ORYNAutoChaptersPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showAutoChaptersPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 10,
                      .title = "Auto Chapters…"});
}
