#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNKeywordEditorPanel)
{
    registry.declare({.flag = "showKeywordEditorPanel",
                      .panel = "ORYNKeywordEditorPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showKeywordEditor",
                      .menu = oryn::PanelMenu::mark,
                      .title = "Keywords…",
                      .shortcut = "Option+Shift+Command+\"k\""});
}
