#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAutoChapterPanel)
{
    registry.declare({.flag = "showAutoChapterPanel",
                      .panel = "ORYNAutoChapterPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showAutoChapterPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 20,
                      .title = "Auto Chapter (Legacy)…"});
}
