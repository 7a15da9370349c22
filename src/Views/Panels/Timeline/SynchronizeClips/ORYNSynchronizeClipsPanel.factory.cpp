#include "Views/Panels/Timeline/SynchronizeClips/ORYNSynchronizeClipsPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

// Each opening starts from an empty list: the panel owns its store.
ORYN_PANEL_FACTORY(ORYNSynchronizeClipsPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSynchronizeClipsPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNSynchronizeClipsPanel(); });
}
