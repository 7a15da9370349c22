/*
 * Declares the panel to the registry: its size, its place in the window menu and its title. The
 * flag is the key under which the factory file attaches the constructor.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioEffectChainPanel)
{
    registry.declare({.flag = "showAudioEffectChainPanel",
                      .panel = "ORYNAudioEffectChainPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showAudioEffectChainPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 180,
                      .title = "Audio Effect Chain…"});
}
