#include "Views/Panels/Video/Timelapse/ORYNTimelapsePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Video/TimelapseSettings.h"
#include "Views/Panels/Video/Timelapse/TimelapseEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNTimelapsePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTimelapsePanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNTimelapsePanel(
            &c.store, [apply](const TimelapseSettings& settings) { TimelapseEffectWriter::write(apply(), settings); });
    });
}
