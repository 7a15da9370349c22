/*
 * Attaches, under the flag showVoiceSeparatorPanel, a function that builds the panel on the
 * context's editor store.
 */
#include "Views/Panels/Audio/VoiceSeparator/ORYNVoiceSeparatorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVoiceSeparatorPanel)
{
    registry.attachFactory(QStringLiteral("showVoiceSeparatorPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNVoiceSeparatorPanel(c.store);
    });
}
