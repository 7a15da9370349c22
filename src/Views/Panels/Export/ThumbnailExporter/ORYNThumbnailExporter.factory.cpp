/*
 * Attaches the function that builds the thumbnail exporter over the context's editor store, under
 * the flag its descriptor declares.
 */
#include "Views/Panels/Export/ThumbnailExporter/ORYNThumbnailExporter.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNThumbnailExporter)
{
    registry.attachFactory(QStringLiteral("showThumbnailExporterPanel"), [](const oryn::PanelContext& c) -> QWidget* {
        return new oryn::ORYNThumbnailExporter(&c.store);
    });
}
