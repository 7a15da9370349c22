/*
 * Declares the style editor under showSubtitleStylePanel, the flag its factory uses, at the 420 by
 * 560 size that look() gives, with its menu entry.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSubtitleStyleEditor)
{
    registry.declare({.flag = "showSubtitleStylePanel",
                      .panel = "ORYNSubtitleStyleEditor",
                      .width = 420,
                      .height = 560,
                      .slot = "showSubtitleStylePanel",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "textAndRoles",
                      .menuOrder = 10,
                      .title = "Subtitle Style Editor…"});
}
