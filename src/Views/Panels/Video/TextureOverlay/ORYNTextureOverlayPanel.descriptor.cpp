#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTextureOverlayPanel)
{
    registry.declare({.flag = "showTextureOverlayPanel",
                      .panel = "ORYNTextureOverlayPanel",
                      .width = 380,
                      .height = 460,
                      .slot = "showTextureOverlayPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "titlesAndMotion",
                      .menuOrder = 50,
                      .title = "Texture Overlay…"});
}
