#include "Views/Panels/Export/OutputMonitor/ORYNOutputMonitorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Media/Output/OutputMonitorModel.h"
#include "Views/Panels/Export/OutputMonitor/OutputMonitorWindow.h"

ORYN_PANEL_FACTORY(ORYNOutputMonitorPanel)
{
    registry.attachFactory(QStringLiteral("showOutputMonitorPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        // The monitor follows the session's playback while the output is on, with
        // the panel open or not.
        if (c.session && c.playback && c.pictures)
            oryn::OutputMonitorController::of(*c.session, *c.playback, *c.pictures);
        // The output runs at the project's rate unless the user picked another for it.
        oryn::OutputMonitorModel& model = oryn::OutputMonitorModel::shared();
        if (const auto timeline = c.store.currentTimeline())
            model.adoptProjectRate(timeline->frameRate);
        return new oryn::ORYNOutputMonitorPanel(model);
    });
}
