#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipRatingBrowser)
{
    registry.declare({.flag = "showClipRatingBrowser",
                      .panel = "ORYNClipRatingBrowser",
                      .width = 440,
                      .height = 520,
                      .slot = "showClipRatingBrowser",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "libraries",
                      .menuOrder = 20,
                      .title = "Clip Rating Browser…"});
}
