/*
 * Attaches, under the descriptor's flag, a function that returns a new panel without a parent,
 * ignoring the context.
 */
#include "Views/Panels/AI/BriefWriter/ORYNAIBriefWriter.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIBriefWriter)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIBriefWriterPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNAIBriefWriter(); });
}
