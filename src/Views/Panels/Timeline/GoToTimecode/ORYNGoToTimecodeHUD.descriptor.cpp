#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNGoToTimecodeHUD)
{
    using namespace oryn;
    using K = PanelDescriptor::Kind;
    using R = FloatingPanelRow;
    // The slot empties the window's draft before it shows the display.
    registry.declare({.flag = "showGotoTimecodeHUD",
                      .panel = "ORYNGoToTimecodeHUD",
                      .kind = K::editDialog,
                      .section = PanelSection::dialogs,
                      .layer = PanelLayer::hud,
                      .presentation = R::Presentation::popFromTop,
                      .slot = "showGotoTimecode",
                      .opening = R::Opening::openOnly,
                      .prepares = true,
                      .motion = R::Motion::hudSpring,
                      .menu = PanelMenu::mark,
                      .title = "Go To Timecode…",
                      .shortcut = "Option+Shift+Command+\"/\""});
}
