/*
 * Attaches the maker of the compression panel to its declared flag; the clip source is taken from
 * the store's selection at the moment the maker runs.
 */
#include "Views/Panels/Video/CompressionAnalyzer/ORYNVideoCompressionAnalyzer.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"

ORYN_PANEL_FACTORY(ORYNVideoCompressionAnalyzer)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoCompressionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNVideoCompressionAnalyzer(c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)));
    });
}
