/*
 * Declares the creative audio panel to the registry: the flag it opens by, its size, its place in
 * the Modify menu and its title.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioCreativePanel)
{
    registry.declare({.flag = "showAudioCreativePanel",
                      .panel = "ORYNAudioCreativePanel",
                      .width = 400,
                      .height = 520,
                      .slot = "showAudioCreativePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 130,
                      .title = "Creative Audio…"});
}
