#include "Views/Panels/Video/SpeedRamp/ORYNClipSpeedRampPanel.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNClipSpeedRampPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipSpeedRampPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNClipSpeedRampPanel(
            [apply](const QList<SpeedRampPoint>& points, RetimeMode mode, bool preservePitch, double constantSpeed) {
                EffectWriterCallbacks::speedRamp(apply(), points, mode, preservePitch, constantSpeed);
            });
    });
}
