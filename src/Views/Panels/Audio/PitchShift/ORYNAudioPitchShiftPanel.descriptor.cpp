/*
 * Declares the floating Pitch Shift panel's size, menu place and selected-clip guard. The flag
 * string is repeated in the panel's factory and effect row, so renaming it means changing all
 * three together.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNAudioPitchShiftPanel)
{
    registry.declare({.flag = "showAudioPitchShiftPanel",
                      .panel = "ORYNAudioPitchShiftPanel",
                      .width = 360,
                      .height = 440,
                      .slot = "showAudioPitchShiftPanel",
                      .guard = oryn::FloatingPanelRow::Guard::selectedClip,
                      .guardText = "Select a clip to open Pitch Shift.",
                      .menu = oryn::PanelMenu::modify,
                      .menuGroup = "audioTools",
                      .menuOrder = 80,
                      .title = "Pitch Shift…"});
}
