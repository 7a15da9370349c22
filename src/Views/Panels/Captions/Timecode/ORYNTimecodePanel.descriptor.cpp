/*
 * Registers the burn-in panel under the flag showTimecodePanel: a 360 by 420 window, an entry in
 * the modify menu, and a guard that asks for a selected clip, with its message.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTimecodePanel)
{
    registry.declare({.flag = "showTimecodePanel",
                      .panel = "ORYNTimecodePanel",
                      .width = 360,
                      .height = 420,
                      .slot = "showTimecodePanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to apply timecode burn-in.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "correctionPanels",
                      .menuOrder = 40,
                      .title = "Timecode Burn-In…"});
}
