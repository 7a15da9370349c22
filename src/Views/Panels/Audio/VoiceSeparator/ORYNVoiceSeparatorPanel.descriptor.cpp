/*
 * Declares the Voice Separator panel to the registry as plain data: its flag, size, place in the
 * clip menu, title and shortcut. No widget is built here.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVoiceSeparatorPanel)
{
    registry.declare({.flag = "showVoiceSeparatorPanel",
                      .panel = "ORYNVoiceSeparatorPanel",
                      .width = 380,
                      .height = 400,
                      .slot = "showVoiceSeparatorPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "audioPanels",
                      .menuOrder = 20,
                      .title = "Voice Separator…",
                      .shortcut = "Option+Shift+\"j\""});
}
