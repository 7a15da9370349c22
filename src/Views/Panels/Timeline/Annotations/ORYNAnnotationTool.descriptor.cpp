#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAnnotationTool)
{
    registry.declare({.flag = "showAnnotationTool",
                      .panel = "ORYNAnnotationTool",
                      .width = 360,
                      .height = 460,
                      .slot = "showAnnotationTool",
                      .menu = oryn::PanelMenu::view,
                      .menuGroup = "editorPanels",
                      .menuOrder = 70,
                      .title = "Annotation Tool",
                      .shortcut = "Option+Shift+\"p\""});
}
