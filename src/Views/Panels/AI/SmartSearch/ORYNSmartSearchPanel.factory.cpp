#include "Views/Panels/AI/SmartSearch/ORYNSmartSearchPanel.h"
#include "Panels/PanelApplyContext.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/StatusCallbacks.h"

ORYN_PANEL_FACTORY(ORYNSmartSearchPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSmartSearchPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNSmartSearchPanel(c.store, [apply = c.apply](const MediaAsset&) {
            if (apply)
                StatusCallbacks::smartSearchSelected(apply());
        });
    });
}
