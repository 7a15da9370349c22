#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCommandPalette)
{
    // Opened by the window's own key (Ctrl+K), not by a command slot.
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showCommandPalette",
                      .panel = "ORYNCommandPalette",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .width = 640,
                      .height = 460,
                      .opening = oryn::FloatingPanelRow::Opening::none});
}
