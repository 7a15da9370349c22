/*
 * Declares the 400 by 480 compression panel for the modify menu's formatsAndAudit group, under the
 * flag that the factory uses to attach the widget's maker.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNVideoCompressionAnalyzer)
{
    registry.declare({.flag = "showVideoCompressionPanel",
                      .panel = "ORYNVideoCompressionAnalyzer",
                      .width = 400,
                      .height = 480,
                      .slot = "showVideoCompressionPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "formatsAndAudit",
                      .menuOrder = 40,
                      .title = "Video Compression…"});
}
