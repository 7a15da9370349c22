#include "Views/Panels/Organization/ClipQuality/ORYNClipQualityPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNClipQualityPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipQualityPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNClipQualityPanel(c.store, c.aiCommand, c.session);
    });
}
