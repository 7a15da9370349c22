#include "Views/Panels/Audio/BeatGrid/ORYNBeatGridPanel.h"
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/BeatGridStore.h"

ORYN_PANEL_FACTORY(ORYNBeatGridPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showBeatGridPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNBeatGridPanel(
            BeatGridStore::shared(), c.store,
            [apply](const QList<qint64>& frames) { HostedPanelCallbacks::importBeatGrid(apply(), frames); },
            c.scheduler);
    });
}
