/*
 * Attaches the function that builds the panel from the context's editor store and job registry,
 * under the declared flag.
 */
#include "Views/Panels/Video/ShotMatch/ORYNShotMatchPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNShotMatchPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showShotMatchPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNShotMatchPanel(c.store, c.jobs); });
}
