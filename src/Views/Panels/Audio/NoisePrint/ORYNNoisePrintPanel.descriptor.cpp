/*
 * Declares the noise print panel's size, title and place in the modify menu to the registry, under
 * the flag its factory also uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNNoisePrintPanel)
{
    registry.declare({.flag = "showNoisePrintPanel",
                      .panel = "ORYNNoisePrintPanel",
                      .width = 380,
                      .height = 440,
                      .slot = "showNoisePrintPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioSources",
                      .menuOrder = 20,
                      .title = "Noise Print…"});
}
