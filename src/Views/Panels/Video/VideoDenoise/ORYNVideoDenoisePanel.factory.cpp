/*
 * Registers how the denoise panel is built, joining it to the selected clip's media and to the
 * effect writer.
 */
#include "Views/Panels/Video/VideoDenoise/ORYNVideoDenoisePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Views/Panels/Video/VideoDenoise/VideoDenoiseEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNVideoDenoisePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoDenoisePanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the commit callback outlives this call and the reference c. Each commit
        // calls apply() again, so it gets its context at that moment.
        const auto apply = c.apply;
        return new ORYNVideoDenoisePanel(
            c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)),
            [apply](const VideoDenoiseSettings& settings) { VideoDenoiseEffectWriter::write(apply(), settings); });
    });
}
