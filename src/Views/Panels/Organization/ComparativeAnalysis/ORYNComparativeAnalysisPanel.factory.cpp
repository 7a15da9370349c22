#include "Views/Panels/Organization/ComparativeAnalysis/ORYNComparativeAnalysisPanel.h"
#include "Core/Store/Organization/ComparativeAnalysisStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNComparativeAnalysisPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showComparativeAnalysisPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNComparativeAnalysisPanel(std::make_unique<ComparativeAnalysisStore>(c.store));
    });
}
