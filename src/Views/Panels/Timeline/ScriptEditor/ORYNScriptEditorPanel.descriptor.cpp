#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNScriptEditorPanel)
{
    registry.declare({.flag = "showScriptEditorPanel",
                      .panel = "ORYNScriptEditorPanel",
                      .width = 480,
                      .height = 560,
                      .slot = "showScriptEditorPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "clipTools",
                      .menuOrder = 40,
                      .title = "Script Editor…"});
}
