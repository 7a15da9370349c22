#include "Views/Panels/Timeline/MulticamSync/ORYNMulticamSyncPanel.h"
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

// The angles and their offsets are the panel's own; "Create Multicam" places them
// as one "Create Multicam: <name>" step.
ORYN_PANEL_FACTORY(ORYNMulticamSyncPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMulticamSyncPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNMulticamSyncPanel(
            c.store, [apply](const QList<std::pair<QString, qint64>>& offsets, const QString& name) {
                SourceInsertHandlers::createMulticam(apply(), offsets, name);
            });
    });
}
