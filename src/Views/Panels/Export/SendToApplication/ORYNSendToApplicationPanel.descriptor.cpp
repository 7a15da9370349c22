/*
 * Declares the Send To Application panel's 400 by 480 entry in the window menu; flag and slot use
 * the same string the factory is attached under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSendToApplicationPanel)
{
    registry.declare({.flag = "showSendToApplicationPanel",
                      .panel = "ORYNSendToApplicationPanel",
                      .width = 400,
                      .height = 480,
                      .slot = "showSendToApplicationPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 100,
                      .title = "Send To Application…"});
}
