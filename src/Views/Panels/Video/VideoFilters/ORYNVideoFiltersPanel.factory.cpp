/*
 * Attaches, under the flag the descriptor declares, a factory that ignores its context and returns
 * a new parentless panel.
 */
#include "Views/Panels/Video/VideoFilters/ORYNVideoFiltersPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoFiltersPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoFiltersPanel"),
                           [](const PanelContext&) -> QWidget* { return new ORYNVideoFiltersPanel; });
}
