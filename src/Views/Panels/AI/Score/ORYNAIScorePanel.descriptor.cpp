/*
 * Declares the score panel's registry entry: the flag that opens it, its size of 420 by 500, and
 * its place and title in the AI menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIScorePanel)
{
    registry.declare({.flag = "showAIScorePanel",
                      .panel = "ORYNAIScorePanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showAIScorePanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "score",
                      .menuOrder = 10,
                      .title = "AI Quality Score…"});
}
