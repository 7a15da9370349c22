#include "Views/Panels/AI/AutoChapters/ORYNAutoChaptersPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAutoChaptersPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAutoChaptersPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNAutoChaptersPanel(c.store); });
}
