/*
 * Attaches a factory, under the descriptor's flag, that builds the panel without a parent on the
 * shared render queue and the context's store.
 */
#include "Views/Panels/Export/BatchExport/ORYNBatchExportPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"

ORYN_PANEL_FACTORY(ORYNBatchExportPanel)
{
    registry.attachFactory(QStringLiteral("showBatchExportPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNBatchExportPanel(oryn::RenderQueue::shared(), c.store);
    });
}
