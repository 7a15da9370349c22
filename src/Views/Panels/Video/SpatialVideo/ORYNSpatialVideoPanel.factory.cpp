#include "Views/Panels/Video/SpatialVideo/ORYNSpatialVideoPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSpatialVideoPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSpatialVideoPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNSpatialVideoPanel; });
}
