/*
 * Attaches the function that builds the compressor panel. It creates a store for the clip selected
 * at that moment, and the panel takes ownership of it.
 */
#include "Views/Panels/Audio/Compressor/ORYNAudioCompressorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/CompressorStore.h"

ORYN_PANEL_FACTORY(ORYNAudioCompressorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCompressorPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAudioCompressorPanel(new CompressorStore(c.store, c.apply().selectedClipID));
    });
}
