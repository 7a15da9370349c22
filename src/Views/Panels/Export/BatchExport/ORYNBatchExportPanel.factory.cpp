#include "Views/Panels/Export/BatchExport/ORYNBatchExportPanel.h"
#include "Core/Services/RenderQueue.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNBatchExportPanel)
{
    registry.attachFactory(QStringLiteral("showBatchExportPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNBatchExportPanel(oryn::RenderQueue::shared(), c.store);
    });
}
