#include "Views/Panels/AI/SmartCollections/ORYNSmartCollectionsPanel.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/AmbientBRollHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSmartCollectionsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSmartCollectionsPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNSmartCollectionsPanel(c.store, [apply = c.apply](const SmartCollection& collection) {
            if (apply)
                AmbientBRollHandlers::collectionSelected(apply(), collection.name, collection.clipCount);
        });
    });
}
