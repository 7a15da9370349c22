#include "Views/Panels/Video/CompressionAnalyzer/ORYNVideoCompressionAnalyzer.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoCompressionAnalyzer)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoCompressionPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNVideoCompressionAnalyzer(c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)));
    });
}
