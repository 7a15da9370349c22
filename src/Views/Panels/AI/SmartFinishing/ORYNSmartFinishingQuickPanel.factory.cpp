/*
 * Attaches the builder for "showSmartFinishingPanel", which makes the panel without a parent and
 * passes it the context's store and AI command handler.
 */
#include "Views/Panels/AI/SmartFinishing/ORYNSmartFinishingQuickPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSmartFinishingQuickPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSmartFinishingPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNSmartFinishingQuickPanel(c.store, c.aiCommand);
    });
}
