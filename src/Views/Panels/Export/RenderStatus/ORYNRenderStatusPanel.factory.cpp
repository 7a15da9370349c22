#include "Views/Panels/Export/RenderStatus/ORYNRenderStatusPanel.h"
#include "Core/Services/RenderQueue.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNRenderStatusPanel)
{
    registry.attachFactory(QStringLiteral("showRenderStatusPanel"), [](const oryn::PanelContext&) -> QWidget* {
        return new oryn::ORYNRenderStatusPanel(oryn::RenderQueue::shared());
    });
}
