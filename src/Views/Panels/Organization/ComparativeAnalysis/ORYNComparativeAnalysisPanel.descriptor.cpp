/*
 * Registers the comparison panel's menu entry, size and title. Flag and slot hold the same string,
 * which is also the key its factory is attached under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNComparativeAnalysisPanel)
{
    registry.declare({.flag = "showComparativeAnalysisPanel",
                      .panel = "ORYNComparativeAnalysisPanel",
                      .width = 480,
                      .height = 560,
                      .slot = "showComparativeAnalysisPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 70,
                      .title = "Comparative Analysis…"});
}
