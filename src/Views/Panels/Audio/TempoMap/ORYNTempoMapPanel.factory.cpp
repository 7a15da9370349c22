/*
 * Attaches, under the flag showTempoMapPanel, a function that builds the panel and passes its
 * messages to the context's status callback if there is one.
 */
#include "Views/Panels/Audio/TempoMap/ORYNTempoMapPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTempoMapPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTempoMapPanel"), [](const PanelContext& c) -> QWidget* {
        const auto status = c.status;
        return new ORYNTempoMapPanel([status](const QString& said) {
            if (status)
                status(said, WorkspaceActionTone::info);
        });
    });
}
