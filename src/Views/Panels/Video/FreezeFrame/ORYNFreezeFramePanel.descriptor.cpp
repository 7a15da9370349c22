#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNFreezeFramePanel)
{
    registry.declare({.flag = "showFreezeFramePanel",
                      .panel = "ORYNFreezeFramePanel",
                      .width = 360,
                      .height = 440,
                      .slot = "showFreezeFramePanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to insert a freeze frame.",
                      .menu = oryn::PanelMenu::clip,
                      .title = "Freeze Frame…",
                      .shortcut = "Option+Shift+Command+\"f\""});
}
