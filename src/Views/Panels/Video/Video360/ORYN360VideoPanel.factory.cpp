/*
 * Attaches the function that creates the 360 video panel, which needs nothing from the panel
 * context.
 */
#include "Views/Panels/Video/Video360/ORYN360VideoPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYN360VideoPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("show360VideoPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYN360VideoPanel; });
}
