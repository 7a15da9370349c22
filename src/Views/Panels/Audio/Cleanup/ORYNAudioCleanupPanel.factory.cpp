/*
 * Attaches the function that builds the Audio Cleanup panel on the context's store, keyed by the
 * panel's flag.
 */
#include "Views/Panels/Audio/Cleanup/ORYNAudioCleanupPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioCleanupPanel)
{
    registry.attachFactory(QStringLiteral("showAudioCleanupPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNAudioCleanupPanel(c.store);
    });
}
