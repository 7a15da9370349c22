#include "Views/Panels/AI/PacingCoach/ORYNPacingCoach.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Learning/LearningModuleStore.h"

ORYN_PANEL_FACTORY(ORYNPacingCoach)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPacingCoachPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNPacingCoach(c.store, LearningModuleStore::shared());
    });
}
