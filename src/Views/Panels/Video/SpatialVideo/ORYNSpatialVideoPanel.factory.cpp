#include "Views/Panels/Video/SpatialVideo/ORYNSpatialVideoPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSpatialVideoPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSpatialVideoPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNSpatialVideoPanel; });
}
