/*
 * Registers the draft review panel as a full-area cover in the review section, tied to a pending
 * AI draft and offered in the window menu.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAIDraftReviewPanel)
{
    using S = oryn::PanelSection;
    using L = oryn::PanelLayer;
    using P = oryn::PanelHosting::Presentation;
    using C = oryn::PanelHosting::Condition;
    // The flag string is also the key under which the panel's factory is attached, so the two must
    // change together.
    registry.declare({.flag = "showAIDraftReviewPanel",
                      .panel = "ORYNAIDraftReviewPanel",
                      .section = S::review,
                      .layer = L::cover,
                      .presentation = P::fullArea,
                      .condition = C::pendingAIDraft,
                      .slot = "showAIDraftReviewPanel",
                      .menu = oryn::PanelMenu::window,
                      .menuGroup = "tools",
                      .menuOrder = 250,
                      .title = "AI Draft Review…"});
}
