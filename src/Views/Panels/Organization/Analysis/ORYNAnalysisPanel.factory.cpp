/*
 * Attaches the builder for showAnalysisPanel, which must match the declared flag; the panel gets
 * the context's store and command hook and the shared learning store.
 */
#include "Views/Panels/Organization/Analysis/ORYNAnalysisPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Learning/LearningModuleStore.h"

ORYN_PANEL_FACTORY(ORYNAnalysisPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAnalysisPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAnalysisPanel(c.store, LearningModuleStore::shared(), c.aiCommand);
    });
}
