/*
 * Declares the panel's flag, size, menu place and title to the registry; the flag is the key under
 * which the factory is attached.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNWatermarkPanel)
{
    registry.declare({.flag = "showWatermarkPanel",
                      .panel = "ORYNWatermarkPanel",
                      .width = 360,
                      .height = 460,
                      .slot = "showWatermarkPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 90,
                      .title = "Watermark…"});
}
