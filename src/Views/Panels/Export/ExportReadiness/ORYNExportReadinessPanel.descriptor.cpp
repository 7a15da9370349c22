/*
 * Declares the Export Readiness panel to the registry: a 480 by 520 window, listed in the window
 * menu's tools group under one flag and slot name.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNExportReadinessPanel)
{
    registry.declare({.flag = "showExportReadinessPanel",
                      .panel = "ORYNExportReadinessPanel",
                      .width = 480,
                      .height = 520,
                      .slot = "showExportReadinessPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 30,
                      .title = "Export Readiness…"});
}
