/*
 * Declares the panel's menu entry and size to the registry. The factory is attached under the same
 * flag text, and the size repeats kPanelSize.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAdvancedExportPanel)
{
    registry.declare({.flag = "showAdvancedExportPanel",
                      .panel = "ORYNAdvancedExportPanel",
                      .width = 500,
                      .height = 620,
                      .slot = "showAdvancedExportPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "projectAndOutput",
                      .menuOrder = 80,
                      .title = "Advanced Export…"});
}
