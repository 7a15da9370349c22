#include "Views/Panels/Video/RollingShutter/ORYNRollingShutterPanel.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNRollingShutterPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showRollingShutterPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNRollingShutterPanel(
            c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)),
            [apply](const RollingShutterConfig& config) { EffectWriterCallbacks::rollingShutter(apply(), config); });
    });
}
