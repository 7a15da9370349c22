/*
 * Attaches the function that makes a trimming panel, giving each one a new model over the
 * context's store, which the panel then owns.
 */
#include "Views/Panels/Timeline/TrimmingTools/ORYNTrimmingToolsPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/TimelineTools/TrimmingToolsModel.h"

ORYN_PANEL_FACTORY(ORYNTrimmingToolsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTrimmingToolsPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNTrimmingToolsPanel(std::make_unique<TrimmingToolsModel>(c.store));
    });
}
