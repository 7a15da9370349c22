#include "Views/Panels/Video/MotionPath/ORYNMotionPathPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNMotionPathPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showMotionPathPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNMotionPathPanel; });
}
