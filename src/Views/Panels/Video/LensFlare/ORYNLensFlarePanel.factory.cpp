#include "Views/Panels/Video/LensFlare/ORYNLensFlarePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNLensFlarePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLensFlarePanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNLensFlarePanel; });
}
