/*
 * Declares the Project Analysis panel to the registry: a 380 × 560 frame in the AI menu's analysis
 * group, under the same flag its factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAnalysisPanel)
{
    registry.declare({.flag = "showAnalysisPanel",
                      .panel = "ORYNAnalysisPanel",
                      .width = 380,
                      .height = 560,
                      .slot = "showAnalysisPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "analysis",
                      .menuOrder = 20,
                      .title = "Project Analysis…"});
}
