#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMacroRecorder)
{
    registry.declare({.flag = "showMacroRecorderPanel",
                      .panel = "ORYNMacroRecorder",
                      .width = 400,
                      .height = 500,
                      .slot = "showMacroRecorderPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "libraries",
                      .menuOrder = 40,
                      .title = "Macro Recorder…"});
}
