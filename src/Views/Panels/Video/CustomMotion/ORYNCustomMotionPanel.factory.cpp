/*
 * Attaches the maker of the motion panel to its declared flag and routes the panel's typed
 * callback to CustomMotionEffectWriter.
 */
#include "Views/Panels/Video/CustomMotion/ORYNCustomMotionPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Views/Panels/Video/CustomMotion/CustomMotionEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNCustomMotionPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCustomMotionPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied because the callback outlives this call's context reference. Calling apply()
        // inside it fetches the context at apply time, not when the panel opens.
        const auto apply = c.apply;
        return new ORYNCustomMotionPanel(
            [apply](const QList<MotionPathNode>& nodes, const CustomMotionOptions& options) {
                CustomMotionEffectWriter::write(apply(), nodes, options);
            });
    });
}
