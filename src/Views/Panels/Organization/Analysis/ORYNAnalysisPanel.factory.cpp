#include "Views/Panels/Organization/Analysis/ORYNAnalysisPanel.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAnalysisPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAnalysisPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAnalysisPanel(c.store, LearningModuleStore::shared(), c.aiCommand);
    });
}
