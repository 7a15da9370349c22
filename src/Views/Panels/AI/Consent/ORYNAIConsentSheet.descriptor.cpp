#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIConsentSheet)
{
    // Raised by the AI command handling before the first command, never from a menu.
    using K = oryn::PanelDescriptor::Kind;
    registry.declare({.flag = "showAIConsentSheet",
                      .panel = "ORYNAIConsentSheet",
                      .kind = K::windowSheet,
                      .section = oryn::PanelSection::window,
                      .opening = oryn::PanelHosting::Opening::none});
}
