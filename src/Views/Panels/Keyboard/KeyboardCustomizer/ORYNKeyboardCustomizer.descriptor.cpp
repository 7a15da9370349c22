/*
 * Declares the keyboard customizer to the panel registry as a 540 by 600 panel of the Window menu,
 * under the flag that its factory also uses.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNKeyboardCustomizer)
{
    registry.declare({.flag = "showKeyboardCustomizerPanel",
                      .panel = "ORYNKeyboardCustomizer",
                      .width = 540,
                      .height = 600,
                      .slot = "showKeyboardCustomizerPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "customising",
                      .menuOrder = 10,
                      .title = "Keyboard Shortcuts…"});
}
