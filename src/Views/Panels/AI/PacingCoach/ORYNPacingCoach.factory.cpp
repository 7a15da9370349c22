#include "Views/Panels/AI/PacingCoach/ORYNPacingCoach.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNPacingCoach)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPacingCoachPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNPacingCoach(c.store, LearningModuleStore::shared());
    });
}
