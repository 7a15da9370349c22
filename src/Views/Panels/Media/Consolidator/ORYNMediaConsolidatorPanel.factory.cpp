#include "Views/Panels/Media/Consolidator/ORYNMediaConsolidatorPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMediaConsolidatorPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMediaConsolidatorPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNMediaConsolidatorPanel(c.store, c.jobs);
    });
}
