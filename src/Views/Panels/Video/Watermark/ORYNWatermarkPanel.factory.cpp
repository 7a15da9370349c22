/*
 * Attaches a factory to the panel's flag; each call makes a parentless panel on the shared store,
 * for the caller to own.
 */
#include "Views/Panels/Video/Watermark/ORYNWatermarkPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Looks/WatermarkStore.h"

ORYN_PANEL_FACTORY(ORYNWatermarkPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showWatermarkPanel"), [](const PanelContext&) -> QWidget* {
        return new ORYNWatermarkPanel(WatermarkStore::shared());
    });
}
