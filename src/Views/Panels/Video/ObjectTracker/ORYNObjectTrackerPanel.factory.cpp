#include "Views/Panels/Video/ObjectTracker/ORYNObjectTrackerPanel.h"
#include "Actions/EffectWriter/EffectWriterCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNObjectTrackerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showObjectTrackerPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNObjectTrackerPanel(
            c.jobs, c.store, TrackerClipFrames::of(c.store),
            [apply](const QList<TrackingTarget>& targets) { EffectWriterCallbacks::objectTracking(apply(), targets); });
    });
}
