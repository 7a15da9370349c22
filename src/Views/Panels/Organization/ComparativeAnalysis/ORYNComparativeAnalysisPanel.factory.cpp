/*
 * Attaches the function that builds the comparison panel. Each call makes a new
 * ComparativeAnalysisStore over the context's store and moves it into the new panel.
 */
#include "Views/Panels/Organization/ComparativeAnalysis/ORYNComparativeAnalysisPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Organization/ComparativeAnalysisStore.h"

ORYN_PANEL_FACTORY(ORYNComparativeAnalysisPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showComparativeAnalysisPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNComparativeAnalysisPanel(std::make_unique<ComparativeAnalysisStore>(c.store));
    });
}
