/*
 * Declares the panel's size, title and place in the window menu under showAISemanticSearchPanel,
 * the flag its factory attaches to, so the two strings must agree.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAISemanticSearch)
{
    registry.declare({.flag = "showAISemanticSearchPanel",
                      .panel = "ORYNAISemanticSearch",
                      .width = 440,
                      .height = 520,
                      .slot = "showAISemanticSearchPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 270,
                      .title = "AI Semantic Search…"});
}
