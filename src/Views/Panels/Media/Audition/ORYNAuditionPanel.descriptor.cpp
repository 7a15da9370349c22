#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAuditionPanel)
{
    registry.declare({.flag = "showAuditionPanel",
                      .panel = "ORYNAuditionPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showAuditionPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "organising",
                      .menuOrder = 50,
                      .title = "Audition…"});
}
