/*
 * Declares the Social Cutdown panel's 420 by 520 entry in the AI menu, ordered at 70 in the
 * assistants group.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSocialCutdownPanel)
{
    registry.declare({.flag = "showSocialCutdownPanel",
                      .panel = "ORYNSocialCutdownPanel",
                      .width = 420,
                      .height = 520,
                      .slot = "showSocialCutdownPanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 70,
                      .title = "Social Cutdown…"});
}
