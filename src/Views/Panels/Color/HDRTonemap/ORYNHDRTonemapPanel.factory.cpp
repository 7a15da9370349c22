/*
 * Creates the tone-mapping panel on the shared model; the context goes unused, so settings carry
 * over when the panel is reopened.
 */
#include "Views/Panels/Color/HDRTonemap/ORYNHDRTonemapPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Color/HDRTonemapModel.h"

ORYN_PANEL_FACTORY(ORYNHDRTonemapPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showHDRTonemapPanel"), [](const PanelContext&) -> QWidget* {
        return new ORYNHDRTonemapPanel(HDRTonemapModel::shared());
    });
}
