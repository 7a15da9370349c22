#include "Views/Panels/Audio/TempoMap/ORYNTempoMapPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTempoMapPanel)
{
    registry.attachFactory(QStringLiteral("showTempoMapPanel"),
                           [](const oryn::PanelContext&) -> QWidget* { return new oryn::ORYNTempoMapPanel; });
}
