/*
 * Declares the role assignment panel's size and menu place. No guard is set here, unlike for the
 * pitch shift panel, which asks for a selected clip.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNRoleAssignmentPanel)
{
    registry.declare({.flag = "showRoleAssignmentPanel",
                      .panel = "ORYNRoleAssignmentPanel",
                      .width = 400,
                      .height = 520,
                      .slot = "showRoleAssignmentPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "textAndRoles",
                      .menuOrder = 30,
                      .title = "Role Assignment…"});
}
