#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNKeyboardRemapPanel)
{
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showKeyboardRemapper",
                      .panel = "ORYNKeyboardRemapPanel",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .width = 440,
                      .height = 540,
                      .slot = "showKeyboardRemapper",
                      .opening = oryn::FloatingPanelRow::Opening::openOnly});
}
