/*
 * Declares the panel's menu entry and its size, which matches the 480 × 560 in the panel's
 * constructor, under the flag its factory uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIBriefWriter)
{
    registry.declare({.flag = "showAIBriefWriterPanel",
                      .panel = "ORYNAIBriefWriter",
                      .width = 480,
                      .height = 560,
                      .slot = "showAIBriefWriterPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 220,
                      .title = "AI Brief Writer…"});
}
