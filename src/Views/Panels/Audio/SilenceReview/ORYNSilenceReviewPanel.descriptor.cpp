#include "Panels/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSilenceReviewPanel)
{
    // Opened by the dialogue clean-up command, which scans as the panel opens.
    registry.declare({.flag = "showSilencePanel",
                      .panel = "ORYNSilenceReviewPanel",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::slideIn,
                      .slot = "cleanUpDialogue",
                      .opening = oryn::PanelHosting::Opening::openOnly,
                      .title = "Clean Up Dialogue…"});
}
