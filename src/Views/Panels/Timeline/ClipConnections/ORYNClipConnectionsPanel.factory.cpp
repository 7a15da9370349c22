#include "Views/Panels/Timeline/ClipConnections/ORYNClipConnectionsPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/TimelineTools/ClipConnectionsModel.h"

// The working list is read from the timeline each time the panel opens.
ORYN_PANEL_FACTORY(ORYNClipConnectionsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showClipConnectionsPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNClipConnectionsPanel(std::make_unique<ClipConnectionsModel>(c.store));
    });
}
