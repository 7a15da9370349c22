#include "Views/Panels/Organization/MarkerNotes/ORYNMarkerNotesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMarkerNotesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMarkerNotesPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNMarkerNotesPanel(c.store); });
}
