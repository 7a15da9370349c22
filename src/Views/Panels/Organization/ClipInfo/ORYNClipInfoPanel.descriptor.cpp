/*
 * Declares the panel's menu entry and its 340 by 480 size, which the constructor repeats; the
 * factory attaches under the same "showClipInfoPanel" string.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipInfoPanel)
{
    registry.declare({.flag = "showClipInfoPanel",
                      .panel = "ORYNClipInfoPanel",
                      .width = 340,
                      .height = 480,
                      .slot = "showClipInfoPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 30,
                      .title = "Clip Info…"});
}
