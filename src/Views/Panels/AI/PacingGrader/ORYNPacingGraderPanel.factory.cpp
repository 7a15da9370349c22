/*
 * Attaches a factory that builds a new pacing grader panel on the context's store, keyed by the
 * declared flag.
 */
#include "Views/Panels/AI/PacingGrader/ORYNPacingGraderPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNPacingGraderPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showPacingGraderPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNPacingGraderPanel(c.store); });
}
