#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNPublishingQueue)
{
    registry.declare({.flag = "showPublishingQueuePanel",
                      .panel = "ORYNPublishingQueue",
                      .width = 440,
                      .height = 560,
                      .slot = "showPublishingQueuePanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 130,
                      .title = "Publishing Queue…"});
}
