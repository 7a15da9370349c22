#include "Views/Panels/Video/VideoFilters/ORYNVideoFiltersPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoFiltersPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoFiltersPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNVideoFiltersPanel; });
}
