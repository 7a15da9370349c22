#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoScalerPanel)
{
    registry.declare({.flag = "showVideoScalerPanel",
                      .panel = "ORYNVideoScalerPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::unshadowedFrame,
                      .width = 340,
                      .height = 560,
                      .slot = "showVideoScaler",
                      .menu = oryn::PanelMenu::modify,
                      .title = "Video Scaler / Reformat…",
                      .shortcut = "Option+Shift+Command+\"r\""});
}
