#include "Views/Panels/Audio/TempoMap/ORYNTempoMapPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTempoMapPanel)
{
    registry.attachFactory(QStringLiteral("showTempoMapPanel"),
                           [](const oryn::PanelContext&) -> QWidget* { return new oryn::ORYNTempoMapPanel; });
}
