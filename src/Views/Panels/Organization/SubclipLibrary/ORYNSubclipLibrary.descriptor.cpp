/*
 * Registers the subclip library's size, title and place in the clip menu's libraries group under
 * showSubclipLibraryPanel, the flag its factory is attached with.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSubclipLibrary)
{
    registry.declare({.flag = "showSubclipLibraryPanel",
                      .panel = "ORYNSubclipLibrary",
                      .width = 420,
                      .height = 540,
                      .slot = "showSubclipLibraryPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "libraries",
                      .menuOrder = 10,
                      .title = "Subclip Library…"});
}
