#include "Views/Panels/Export/DeliveryQueue/ORYNDeliveryQueuePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Services/RenderQueue.h"

ORYN_PANEL_FACTORY(ORYNDeliveryQueuePanel)
{
    registry.attachFactory(QStringLiteral("showDeliveryQueuePanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNDeliveryQueuePanel(oryn::RenderQueue::shared(), c.store);
    });
}
