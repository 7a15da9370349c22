/*
 * Attaches, under the descriptor's flag, a factory that builds a parentless panel on the context's
 * store and job registry.
 */
#include "Views/Panels/Video/VideoScopes/ORYNVideoScopesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoScopesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoScopesPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNVideoScopesPanel(c.store, c.jobs); });
}
