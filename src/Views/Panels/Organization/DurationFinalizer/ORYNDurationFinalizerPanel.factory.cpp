#include "Views/Panels/Organization/DurationFinalizer/ORYNDurationFinalizerPanel.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Creator/CreatorBriefStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNDurationFinalizerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showDurationFinalizerPanel"), [](const PanelContext& c) -> QWidget* {
        // The brief is kept under the current timeline's id; none without one.
        const auto timeline = c.store.currentTimeline();
        return new ORYNDurationFinalizerPanel(CreatorBriefStore::shared(), timeline ? timeline->id : QString());
    });
}
