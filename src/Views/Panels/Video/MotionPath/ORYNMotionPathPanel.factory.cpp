#include "Views/Panels/Video/MotionPath/ORYNMotionPathPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMotionPathPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMotionPathPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNMotionPathPanel; });
}
