#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNDeliveryChecklistPanel)
{
    registry.declare({.flag = "showDeliveryChecklistPanel",
                      .panel = "ORYNDeliveryChecklistPanel",
                      .width = 480,
                      .height = 560,
                      .slot = "showDeliveryChecklistPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 20,
                      .title = "Delivery Checklist…"});
}
