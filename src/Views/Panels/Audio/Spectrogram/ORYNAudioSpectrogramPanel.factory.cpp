#include "Views/Panels/Audio/Spectrogram/ORYNAudioSpectrogramPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioSpectrogramPanel)
{
    registry.attachFactory(QStringLiteral("showAudioSpectrogramPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioSpectrogramPanel(c.store);
    });
}
