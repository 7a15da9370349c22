/*
 * Declares the Chroma Key panel's menu entry, shortcut and floating frame. The flag must stay the
 * string that the panel's factory attaches to and its effect row names, and the width matches the
 * panel's own size hint of 320.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNChromaKeyPanel)
{
    registry.declare({.flag = "showChromaKeyPanel",
                      .panel = "ORYNChromaKeyPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 320,
                      .slot = "showChromaKeyPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Chroma Key.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "pictureEffects",
                      .menuOrder = 30,
                      .title = "Chroma Key…",
                      .shortcut = "Option+Shift+\"k\""});
}
