/*
 * Declares the panel's size, menu place, title and shortcut to the registry; the flag is the same
 * string the factory is attached under, so the two must change together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTransitionBrowserPanel)
{
    registry.declare({.flag = "showTransitionBrowserPanel",
                      .panel = "ORYNTransitionBrowserPanel",
                      .width = 440,
                      .height = 440,
                      .slot = "showTransitionBrowser",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "transitions",
                      .menuOrder = 10,
                      .title = "Transition Browser…",
                      .shortcut = "Option+Shift+Command+\"b\""});
}
