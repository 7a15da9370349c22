/*
 * Attaches the function that builds the Duration Finalizer panel. Each call reads the current
 * timeline at that moment, so a panel keeps the project id it was made with, while the brief store
 * is shared.
 */
#include "Views/Panels/Organization/DurationFinalizer/ORYNDurationFinalizerPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Creator/CreatorBriefStore.h"

ORYN_PANEL_FACTORY(ORYNDurationFinalizerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showDurationFinalizerPanel"), [](const PanelContext& c) -> QWidget* {
        // The brief is kept under the current timeline's id; none without one.
        const auto timeline = c.store.currentTimeline();
        return new ORYNDurationFinalizerPanel(CreatorBriefStore::shared(), timeline ? timeline->id : QString());
    });
}
