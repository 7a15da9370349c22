#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIRemovalConfirmationSheet)
{
    // Raised by the AI command handling while it holds a large removal, never from a menu.
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showAIRemovalConfirmation",
                      .panel = "ORYNAIRemovalConfirmationSheet",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .opening = oryn::PanelHosting::Opening::none});
}
