/*
 * Declares the menu entry and size of the channel routing panel. Flag and size are repeated in the
 * factory and the panel's constructor, so keep them equal.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMultiChannelAudioPanel)
{
    registry.declare({.flag = "showMultiChannelAudioPanel",
                      .panel = "ORYNMultiChannelAudioPanel",
                      .width = 440,
                      .height = 480,
                      .slot = "showMultiChannelAudioPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 130,
                      .title = "Multi-Channel Audio…"});
}
