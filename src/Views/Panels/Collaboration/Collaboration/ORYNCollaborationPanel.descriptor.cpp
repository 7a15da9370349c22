/*
 * Declares the panel's Window menu entry and size; the flag must match the one its factory is
 * attached under, and 400 by 540 repeats kWidth and kHeight.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCollaborationPanel)
{
    registry.declare({.flag = "showCollaborationPanel",
                      .panel = "ORYNCollaborationPanel",
                      .width = 400,
                      .height = 540,
                      .slot = "showCollaborationPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 10,
                      .title = "Collaboration…"});
}
