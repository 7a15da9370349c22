#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNLibraryManagerPanel)
{
    registry.declare({.flag = "showLibraryManagerPanel",
                      .panel = "ORYNLibraryManagerPanel",
                      .width = 420,
                      .height = 500,
                      .slot = "showLibraryManagerPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 290,
                      .title = "Library Manager…"});
}
