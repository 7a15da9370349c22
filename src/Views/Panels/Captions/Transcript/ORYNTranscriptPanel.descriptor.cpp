/*
 * Declares the transcript panel as a slide-in panel of the review section, under the same flag
 * that its factory is attached to.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNTranscriptPanel)
{
    registry.declare({.flag = "showTranscriptPanel",
                      .panel = "ORYNTranscriptPanel",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::PanelHosting::Presentation::slideIn,
                      .opening = oryn::PanelHosting::Opening::none});
}
