#include "Views/Panels/Export/ThumbnailExporter/ORYNThumbnailExporter.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNThumbnailExporter)
{
    registry.attachFactory(QStringLiteral("showThumbnailExporterPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNThumbnailExporter(&c.store);
    });
}
