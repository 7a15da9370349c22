#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTimecodeGeneratorPanel)
{
    registry.declare({.flag = "showTimecodeGenPanel",
                      .panel = "ORYNTimecodeGeneratorPanel",
                      .width = 360,
                      .height = 460,
                      .slot = "showTimecodeGenPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "textAndRoles",
                      .menuOrder = 40,
                      .title = "Timecode Generator…"});
}
