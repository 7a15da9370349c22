#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIVoiceClonePanel)
{
    registry.declare({.flag = "showAIVoiceClonePanel",
                      .panel = "ORYNAIVoiceClonePanel",
                      .width = 420,
                      .height = 540,
                      .slot = "showAIVoiceClonePanel",
                      .menu = oryn::PanelMenu::ai,
                      .menuGroup = "assistants",
                      .menuOrder = 40,
                      .title = "AI Voice Clone…"});
}
