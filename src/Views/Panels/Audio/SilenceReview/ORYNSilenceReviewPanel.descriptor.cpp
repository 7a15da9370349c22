#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSilenceReviewPanel)
{
    // Opened by the dialogue clean-up command of the editor's command handling; the
    // panel scans as it opens.
    registry.declare({.flag = "showSilencePanel",
                      .panel = "ORYNSilenceReviewPanel",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::slideIn,
                      .maxWidth = 460,
                      .opening = oryn::PanelHosting::Opening::none});
}
