/*
 * Builds the plan room widget under the key its descriptor declares, and hands it the shared room,
 * the shared brief store and the open project's id.
 */
#include "Views/Creator/PlanRoom/ORYNPlanRoomPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"

ORYN_PANEL_FACTORY(ORYNPlanRoomPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPlanRoomPanel"), [](const PanelContext& c) -> QWidget* {
        // Briefs are kept under the current timeline's id: that one is the open
        // project's brief.
        const auto timeline = c.store.currentTimeline();
        // Without a current timeline the panel gets an empty project id.
        auto* panel = new ORYNPlanRoomPanel(AIPlanRoom::shared(), CreatorBriefStore::shared(),
                                            timeline ? timeline->id : QString());
        // Repeats the size in the descriptor, so change both together.
        panel->setFixedSize(440, 560);
        return panel;
    });
}
