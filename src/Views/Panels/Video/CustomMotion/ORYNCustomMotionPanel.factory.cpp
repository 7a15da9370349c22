#include "Views/Panels/Video/CustomMotion/ORYNCustomMotionPanel.h"
#include "Core/Models/MotionPathNode.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNCustomMotionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCustomMotionPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNCustomMotionPanel(
            [apply](const QList<MotionPathNode>& nodes, const CustomMotionOptions& options) {
                EffectWriterCallbacks::customMotion(apply(), nodes, options);
            });
    });
}
