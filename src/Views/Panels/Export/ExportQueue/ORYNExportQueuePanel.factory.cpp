#include "Views/Panels/Export/ExportQueue/ORYNExportQueuePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"

ORYN_PANEL_FACTORY(ORYNExportQueuePanel)
{
    registry.attachFactory(QStringLiteral("showExportQueuePanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNExportQueuePanel(oryn::RenderQueue::shared(), c.store);
    });
}
