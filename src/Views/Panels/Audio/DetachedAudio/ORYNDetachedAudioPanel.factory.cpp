#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Views/Panels/Audio/DetachedAudio/ORYNDetachedAudioPanel.h"

ORYN_PANEL_FACTORY(ORYNDetachedAudioPanel)
{
    registry.attachFactory(QStringLiteral("showDetachedAudioPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNDetachedAudioPanel(c.store);
    });
}
