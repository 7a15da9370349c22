#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAISemanticSearch)
{
    registry.declare({.flag = "showAISemanticSearchPanel",
                      .panel = "ORYNAISemanticSearch",
                      .width = 440,
                      .height = 520,
                      .slot = "showAISemanticSearchPanel",
                      .menu = oryn::PanelMenu::window,
                      .title = "AI Semantic Search…"});
}
