#include "Views/Panels/Video/Watermark/ORYNWatermarkPanel.h"
#include "Core/Store/Looks/WatermarkStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNWatermarkPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showWatermarkPanel"), [](const PanelContext&) -> QWidget* {
        return new ORYNWatermarkPanel(WatermarkStore::shared());
    });
}
