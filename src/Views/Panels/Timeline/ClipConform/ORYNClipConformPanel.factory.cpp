#include "Views/Panels/Timeline/ClipConform/ORYNClipConformPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

// The issues are the panel's own and go with it.
ORYN_PANEL_FACTORY(ORYNClipConformPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipConformPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNClipConformPanel(c.store); });
}
