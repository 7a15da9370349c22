#include "Views/Panels/Video/VideoScopes/ORYNVideoScopesPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoScopesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoScopesPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNVideoScopesPanel(c.store, c.jobs); });
}
