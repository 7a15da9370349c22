#include "Views/Panels/Timeline/TrackStack/ORYNTrackStackPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTrackStackPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTrackStackPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNTrackStackPanel; });
}
