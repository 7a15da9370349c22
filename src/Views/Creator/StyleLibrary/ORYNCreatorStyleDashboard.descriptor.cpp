/*
 * Registers the creator style dashboard as a window sheet of 700 by 560, tied to the
 * showCreatorStyleLibrary flag and placed in the window section.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNCreatorStyleDashboard)
{
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showCreatorStyleLibrary",
                      .panel = "ORYNCreatorStyleDashboard",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .width = 700,
                      .height = 560,
                      .opening = oryn::PanelHosting::Opening::none});
}
