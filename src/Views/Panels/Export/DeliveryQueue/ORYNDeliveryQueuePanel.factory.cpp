#include "Views/Panels/Export/DeliveryQueue/ORYNDeliveryQueuePanel.h"
#include "Core/Services/RenderQueue.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNDeliveryQueuePanel)
{
    registry.attachFactory(QStringLiteral("showDeliveryQueuePanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNDeliveryQueuePanel(oryn::RenderQueue::shared(), c.store);
    });
}
