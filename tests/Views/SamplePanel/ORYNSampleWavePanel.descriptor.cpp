#include "Actions/Registry/PanelRegistry.h"

// A panel that exists only in the test program. Its declaration, symbol, factory and
// command sit in this folder alone; nothing else in the tree names it.
ORYN_PANEL_DESCRIPTOR(ORYNSampleWavePanel)
{
    registry.declare({.flag = "showSampleWavePanel",
                      .panel = "ORYNSampleWavePanel",
                      .width = 320,
                      .height = 200,
                      .slot = "showSampleWavePanel",
                      .menu = oryn::PanelMenu::window,
                      .title = "Sample Wave…"});
}
