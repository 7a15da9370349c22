#include "Views/Panels/Media/Consolidator/ORYNMediaConsolidatorPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMediaConsolidatorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMediaConsolidatorPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNMediaConsolidatorPanel(c.store, c.jobs);
    });
}
