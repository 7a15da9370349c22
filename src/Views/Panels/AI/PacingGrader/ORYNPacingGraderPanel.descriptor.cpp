/*
 * Declares the pacing grader panel as a 400 by 500 entry in the AI menu's "assistants" group, with
 * one string as both flag and slot.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNPacingGraderPanel)
{
    registry.declare({.flag = "showPacingGraderPanel",
                      .panel = "ORYNPacingGraderPanel",
                      .width = 400,
                      .height = 500,
                      .slot = "showPacingGraderPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 50,
                      .title = "Pacing Grader…"});
}
