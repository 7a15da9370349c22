/*
 * Declares the audit panel to the panel registry: 400 by 480, opened from the modify menu in the
 * formatsAndAudit group at order 30.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoAuditPanel)
{
    registry.declare({.flag = "showVideoAuditPanel",
                      .panel = "ORYNVideoAuditPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showVideoAuditPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "formatsAndAudit",
                      .menuOrder = 30,
                      .title = "Video Audit…"});
}
