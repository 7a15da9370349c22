#include "Views/Panels/Captions/CaptionLanes/ORYNCaptionLanesPanel.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNCaptionLanesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCaptionLanesPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNCaptionLanesPanel(c.store, &c.jobs);
    });
}
