#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNSmartDialoguePanel)
{
    using Row = oryn::FloatingPanelRow;
    registry.declare({.flag = "showSmartDialoguePanel",
                      .panel = "ORYNSmartDialoguePanel",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::cover,
                      .presentation = Row::Presentation::fullArea,
                      .slot = "showSmartDialoguePanel",
                      .opening = Row::Opening::openOnly,
                      .motion = Row::Motion::easeInOutQuick,
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "filtersAndTracking",
                      .menuOrder = 70,
                      .title = "Smart Dialogue…",
                      .shortcut = "Option+Shift+\"l\""});
}
