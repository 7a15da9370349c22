/*
 * Attaches the function that makes a track stack panel, which ignores its context because the
 * panel takes no inputs.
 */
#include "Views/Panels/Timeline/TrackStack/ORYNTrackStackPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTrackStackPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTrackStackPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNTrackStackPanel; });
}
