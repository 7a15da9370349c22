#include "Views/Panels/Timeline/TrimmingTools/ORYNTrimmingToolsPanel.h"
#include "Core/Store/TimelineTools/TrimmingToolsModel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTrimmingToolsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTrimmingToolsPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNTrimmingToolsPanel(std::make_unique<TrimmingToolsModel>(c.store));
    });
}
