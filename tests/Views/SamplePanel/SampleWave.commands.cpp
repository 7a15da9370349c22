#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

// The sample panel's command: what it does is declared with it.
ORYN_COMMANDS(SampleWave)
{
    registry.declare({.id = "sampleWaveMarker",
                      .title = "Sample Wave Marker",
                      .run = [](oryn::EditorCommandActions& a) { a.addMarker(); }});
}
