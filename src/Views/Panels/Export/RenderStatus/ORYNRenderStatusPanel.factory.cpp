/*
 * Attaches the lambda that creates the render status panel over the shared render queue, leaving
 * the panel to make its own store.
 */
#include "Views/Panels/Export/RenderStatus/ORYNRenderStatusPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"

ORYN_PANEL_FACTORY(ORYNRenderStatusPanel)
{
    registry.attachFactory(QStringLiteral("showRenderStatusPanel"), [](const oryn::PanelContext&) -> QWidget* {
        return new oryn::ORYNRenderStatusPanel(oryn::RenderQueue::shared());
    });
}
