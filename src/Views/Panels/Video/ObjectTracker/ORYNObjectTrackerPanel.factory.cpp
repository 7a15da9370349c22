#include "Views/Panels/Video/ObjectTracker/ORYNObjectTrackerPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Panels/Video/ObjectTracker/ObjectTrackerEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNObjectTrackerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showObjectTrackerPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNObjectTrackerPanel(
            c.jobs, c.store, TrackerClipFrames::of(c.store),
            [apply](const QList<TrackingTarget>& targets) { ObjectTrackerEffectWriter::write(apply(), targets); });
    });
}
