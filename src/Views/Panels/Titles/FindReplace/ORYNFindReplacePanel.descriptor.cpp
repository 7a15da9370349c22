#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNFindReplacePanel)
{
    // A hidden key of the window flips the flag; no menu entry opens it.
    registry.declare({.flag = "showFindReplacePanel",
                      .panel = "ORYNFindReplacePanel",
                      .kind = oryn::PanelDescriptor::Kind::editDialog,
                      .section = oryn::PanelSection::dialogs,
                      .layer = oryn::PanelLayer::hud,
                      .presentation = oryn::FloatingPanelRow::Presentation::popFromTop,
                      .opening = oryn::FloatingPanelRow::Opening::none});
}
