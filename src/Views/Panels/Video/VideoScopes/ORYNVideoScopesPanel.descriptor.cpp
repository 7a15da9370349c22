#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoScopesPanel)
{
    registry.declare({.flag = "showVideoScopesPanel",
                      .panel = "ORYNVideoScopesPanel",
                      .presentation = oryn::FloatingPanelRow::Presentation::strongShadow,
                      .width = 480,
                      .height = 340,
                      .slot = "showVideoScopes",
                      .menu = oryn::PanelMenu::view,
                      .title = "Video Scopes",
                      .shortcut = "Option+Shift+Command+\"7\""});
}
