#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNColorPaletteExtractor)
{
    registry.declare({.flag = "showColorPaletteExtractorPanel",
                      .panel = "ORYNColorPaletteExtractor",
                      .width = 400,
                      .height = 480,
                      .slot = "showColorPaletteExtractorPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "colourFinishing",
                      .menuOrder = 20,
                      .title = "Color Palette…"});
}
