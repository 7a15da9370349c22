#include "Views/Panels/LiveStream/ORYNLiveStreamPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Export/LiveStream/LiveStreamSession.h"

ORYN_PANEL_FACTORY(ORYNLiveStreamPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLiveStreamPanel"), [](const PanelContext& c) -> QWidget* {
        // The broadcast belongs to the editor session: hiding the panel leaves it running.
        return new ORYNLiveStreamPanel(LiveStreamSession::of(c.store));
    });
}
