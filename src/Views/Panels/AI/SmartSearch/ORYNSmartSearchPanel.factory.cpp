/*
 * Attaches the builder for "showSmartSearchPanel". The selection handler keeps its own copy of the
 * context's apply callback, ignores which asset was picked and does nothing if that callback is
 * empty.
 */
#include "Views/Panels/AI/SmartSearch/ORYNSmartSearchPanel.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StatusCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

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
