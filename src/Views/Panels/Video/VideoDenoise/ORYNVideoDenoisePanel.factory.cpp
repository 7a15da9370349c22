#include "Views/Panels/Video/VideoDenoise/ORYNVideoDenoisePanel.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoDenoisePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoDenoisePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNVideoDenoisePanel(
            c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)),
            [apply](const VideoDenoiseSettings& settings) { EffectWriterCallbacks::videoDenoise(apply(), settings); });
    });
}
