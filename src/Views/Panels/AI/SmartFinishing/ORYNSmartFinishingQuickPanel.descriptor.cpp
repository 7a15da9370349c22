/*
 * Registers the finishing panel's size, menu place and title under "showSmartFinishingPanel", the
 * same string its factory is attached with, so the two must change together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSmartFinishingQuickPanel)
{
    registry.declare({.flag = "showSmartFinishingPanel",
                      .panel = "ORYNSmartFinishingQuickPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showSmartFinishingPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 60,
                      .title = "Smart Finishing…"});
}
