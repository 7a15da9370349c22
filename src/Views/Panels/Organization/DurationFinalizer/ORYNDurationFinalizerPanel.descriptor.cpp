/*
 * Registers the Duration Finalizer's entry in the window menu with its size and title. The flag
 * string is also the key its factory is attached under.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNDurationFinalizerPanel)
{
    registry.declare({.flag = "showDurationFinalizerPanel",
                      .panel = "ORYNDurationFinalizerPanel",
                      .width = 380,
                      .height = 440,
                      .slot = "showDurationFinalizerPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "versions",
                      .menuOrder = 70,
                      .title = "Duration Finalizer…"});
}
