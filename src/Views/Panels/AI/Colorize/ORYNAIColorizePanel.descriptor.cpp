/*
 * Declares a 400 by 520 panel for the modify menu, with one string as both flag and slot; its
 * factory is attached under that string.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIColorizePanel)
{
    registry.declare({.flag = "showAIColorizePanel",
                      .panel = "ORYNAIColorizePanel",
                      .width = 400,
                      .height = 520,
                      .slot = "showAIColorizePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 70,
                      .title = "AI Colorize…"});
}
