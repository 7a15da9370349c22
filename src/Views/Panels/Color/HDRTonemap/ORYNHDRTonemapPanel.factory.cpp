#include "Views/Panels/Color/HDRTonemap/ORYNHDRTonemapPanel.h"
#include "Core/Store/Color/HDRTonemapModel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNHDRTonemapPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showHDRTonemapPanel"), [](const PanelContext&) -> QWidget* {
        return new ORYNHDRTonemapPanel(HDRTonemapModel::shared());
    });
}
