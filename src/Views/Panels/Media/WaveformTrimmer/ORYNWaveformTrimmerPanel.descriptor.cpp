/*
 * Registers the trimmer panel with its size, title and clip-menu place, under the flag string that
 * its factory repeats to attach the widget builder.
 */
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_DESCRIPTOR(ORYNWaveformTrimmerPanel)
{
    registry.declare({.flag = "showWaveformTrimmerPanel",
                      .panel = "ORYNWaveformTrimmerPanel",
                      .width = 520,
                      .height = 420,
                      .slot = "showWaveformTrimmerPanel",
                      .menu = oryn::PanelMenu::clip,
                      .menuGroup = "organising",
                      .menuOrder = 20,
                      .title = "Waveform Trimmer…"});
}
