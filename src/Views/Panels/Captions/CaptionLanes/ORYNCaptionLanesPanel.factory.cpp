/*
 * Builds the lanes panel on the context's store and jobs; with no choosers given, it uses the
 * system dialogs.
 */
#include "Views/Panels/Captions/CaptionLanes/ORYNCaptionLanesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNCaptionLanesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCaptionLanesPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNCaptionLanesPanel(c.store, &c.jobs);
    });
}
