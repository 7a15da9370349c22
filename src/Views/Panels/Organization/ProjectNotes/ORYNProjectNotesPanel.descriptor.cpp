#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNProjectNotesPanel)
{
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showProjectNotesPanel",
                      .panel = "ORYNProjectNotesPanel",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .slot = "showProjectNotesPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 340,
                      .title = "Project Notes…"});
}
