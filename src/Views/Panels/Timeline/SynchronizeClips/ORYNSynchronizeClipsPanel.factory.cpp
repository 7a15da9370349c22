#include "Views/Panels/Timeline/SynchronizeClips/ORYNSynchronizeClipsPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

// Each opening starts from an empty list: the panel owns its store.
ORYN_PANEL_FACTORY(ORYNSynchronizeClipsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSynchronizeClipsPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNSynchronizeClipsPanel(); });
}
