#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMosaicLayoutPanel)
{
    registry.declare({.flag = "showMosaicLayoutPanel",
                      .panel = "ORYNMosaicLayoutPanel",
                      .width = 440,
                      .height = 540,
                      .slot = "showMosaicLayoutPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 20,
                      .title = "Mosaic Layout…"});
}
