#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMarkerNotesPanel)
{
    registry.declare({.flag = "showMarkerNotesPanel",
                      .panel = "ORYNMarkerNotesPanel",
                      .width = 380,
                      .height = 500,
                      .slot = "showMarkerNotesPanel",
                      .menu = oryn::PanelMenu::mark,
                      .menuGroup = "notes",
                      .menuOrder = 10,
                      .title = "Marker Notes…"});
}
