#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipQualityPanel)
{
    registry.declare({.flag = "showClipQualityPanel",
                      .panel = "ORYNClipQualityPanel",
                      .width = 380,
                      .height = 520,
                      .slot = "showClipQualityPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "analysis",
                      .menuOrder = 50,
                      .title = "Clip Quality…"});
}
