/*
 * Registers the script breaker's window under the flag "showAIScriptBreakerPanel", the same string
 * its factory is attached to, along with its size, menu place and title.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIScriptBreaker)
{
    registry.declare({.flag = "showAIScriptBreakerPanel",
                      .panel = "ORYNAIScriptBreaker",
                      .width = 480,
                      .height = 560,
                      .slot = "showAIScriptBreakerPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 260,
                      .title = "AI Script Breaker…"});
}
