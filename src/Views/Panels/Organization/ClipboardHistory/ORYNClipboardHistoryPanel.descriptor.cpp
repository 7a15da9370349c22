/*
 * Registers the Clipboard History panel's title, window menu position and 360 by 480 size, the
 * same size the panel passes to its own column layout.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNClipboardHistoryPanel)
{
    registry.declare({.flag = "showClipboardHistoryPanel",
                      .panel = "ORYNClipboardHistoryPanel",
                      .width = 360,
                      .height = 480,
                      .slot = "showClipboardHistoryPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 60,
                      .title = "Clipboard History…"});
}
