#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioRoleMixer)
{
    registry.declare({.flag = "showAudioRoleMixer",
                      .panel = "ORYNAudioRoleMixer",
                      .section = oryn::PanelSection::review,
                      .layer = oryn::PanelLayer::zone,
                      .presentation = oryn::FloatingPanelRow::Presentation::slideIn,
                      .maxWidth = 380,
                      .slot = "toggleAudioRoleMixer",
                      .motion = oryn::FloatingPanelRow::Motion::defaultCurve,
                      .shownStatus = "Audio Roles Mixer shown.",
                      .hiddenStatus = "Audio Roles Mixer hidden.",
                      .menu = oryn::PanelMenu::view,
                      .title = "Audio Roles Mixer",
                      .shortcut = "Command+\"6\""});
}
