#include "Views/Panels/Video/SpeedRamp/ORYNClipSpeedRampPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Panels/Video/SpeedRamp/SpeedRampEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNClipSpeedRampPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipSpeedRampPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNClipSpeedRampPanel(
            [apply](const QList<SpeedRampPoint>& points, RetimeMode mode, bool preservePitch, double constantSpeed) {
                SpeedRampEffectWriter::write(apply(), points, mode, preservePitch, constantSpeed);
            });
    });
}
