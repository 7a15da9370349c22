#include "Views/Panels/Export/ExportQueue/ORYNExportQueuePanel.h"
#include "Core/Services/RenderQueue.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNExportQueuePanel)
{
    registry.attachFactory(QStringLiteral("showExportQueuePanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNExportQueuePanel(oryn::RenderQueue::shared(), c.store);
    });
}
