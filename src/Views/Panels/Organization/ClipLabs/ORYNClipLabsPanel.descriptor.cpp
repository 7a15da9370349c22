/*
 * Declares the panel's entry in the AI menu and its 380 by 520 size, which the constructor
 * repeats; the factory attaches under the same "showClipLabsPanel" string.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipLabsPanel)
{
    registry.declare({.flag = "showClipLabsPanel",
                      .panel = "ORYNClipLabsPanel",
                      .width = 380,
                      .height = 520,
                      .slot = "showClipLabsPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "analysis",
                      .menuOrder = 10,
                      .title = "Clip Labs…"});
}
