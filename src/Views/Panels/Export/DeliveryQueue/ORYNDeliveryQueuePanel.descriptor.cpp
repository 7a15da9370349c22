#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNDeliveryQueuePanel)
{
    registry.declare({.flag = "showDeliveryQueuePanel",
                      .panel = "ORYNDeliveryQueuePanel",
                      .width = 460,
                      .height = 600,
                      .slot = "showDeliveryQueuePanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 50,
                      .title = "Delivery Queue…"});
}
