/*
 * Declares the live-stream panel's size, menu place and title under the flag showLiveStreamPanel.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLiveStreamPanel)
{
    // The panel's factory attaches itself under this same string, so the two must change together.
    registry.declare({.flag = "showLiveStreamPanel",
                      .panel = "ORYNLiveStreamPanel",
                      .width = 440,
                      .height = 520,
                      .slot = "showLiveStreamPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 230,
                      .title = "Live Stream…"});
}
