/*
 * Attaches, under "showDetachedAudioPanel", a factory that builds the detached audio panel on the
 * context's editor store.
 */
#include "Views/Panels/Audio/DetachedAudio/ORYNDetachedAudioPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNDetachedAudioPanel)
{
    registry.attachFactory(QStringLiteral("showDetachedAudioPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNDetachedAudioPanel(c.store);
    });
}
