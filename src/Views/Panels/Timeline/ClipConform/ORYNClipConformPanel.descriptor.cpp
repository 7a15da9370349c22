#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipConformPanel)
{
    registry.declare({.flag = "showClipConformPanel",
                      .panel = "ORYNClipConformPanel",
                      .width = 360,
                      .height = 400,
                      .slot = "showClipConformPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 60,
                      .title = "Clip Conform…"});
}
