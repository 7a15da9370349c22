#include "Views/Panels/Video/Timelapse/ORYNTimelapsePanel.h"
#include "Core/Models/TimelapseSettings.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTimelapsePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimelapsePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNTimelapsePanel(&c.store, [apply](const TimelapseSettings& settings) {
            EffectWriterCallbacks::timelapse(apply(), settings);
        });
    });
}
