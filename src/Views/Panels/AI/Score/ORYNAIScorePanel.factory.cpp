/*
 * Attaches a factory to the flag showAIScorePanel that builds the score panel on the context's
 * editor store.
 */
#include "Views/Panels/AI/Score/ORYNAIScorePanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIScorePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIScorePanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNAIScorePanel(c.store); });
}
