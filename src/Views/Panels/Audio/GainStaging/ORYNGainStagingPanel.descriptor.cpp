/*
 * Declares the Gain Staging panel to the panel registry as a 400 by 500 entry in the modify menu,
 * under the same flag string its factory attaches to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNGainStagingPanel)
{
    registry.declare({.flag = "showGainStagingPanel",
                      .panel = "ORYNGainStagingPanel",
                      .width = 400,
                      .height = 500,
                      .slot = "showGainStagingPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioSources",
                      .menuOrder = 10,
                      .title = "Gain Staging…"});
}
