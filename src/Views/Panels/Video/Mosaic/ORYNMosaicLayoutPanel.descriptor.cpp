#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNMosaicLayoutPanel)
{
    static constexpr oryn::PanelButtonGives kGives[] = {
        {"Apply Layout", oryn::DeclaredResult::Kind::effect, "mosaic_layout"},
    };
    registry.declare({.flag = "showMosaicLayoutPanel",
                      .panel = "ORYNMosaicLayoutPanel",
                      .width = 440,
                      .height = 540,
                      .slot = "showMosaicLayoutPanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "aiPictures",
                      .menuOrder = 20,
                      .title = "Mosaic Layout…",
                      .gives = kGives});
}
