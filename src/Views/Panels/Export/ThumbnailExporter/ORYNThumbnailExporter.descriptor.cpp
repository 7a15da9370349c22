/*
 * Declares the thumbnail exporter to the panel registry as a 480 by 560 panel of the Window menu,
 * under the flag that its factory also uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNThumbnailExporter)
{
    registry.declare({.flag = "showThumbnailExporterPanel",
                      .panel = "ORYNThumbnailExporter",
                      .width = 480,
                      .height = 560,
                      .slot = "showThumbnailExporterPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 40,
                      .title = "Thumbnail Exporter…"});
}
