/*
 * Registers how the audit panel is built, under the same showVideoAuditPanel string that its
 * descriptor declares as flag.
 */
#include "Views/Panels/Video/VideoAudit/ORYNVideoAuditPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNVideoAuditPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showVideoAuditPanel"),
                           [](const PanelContext& c) -> QWidget* { return new ORYNVideoAuditPanel(c.store, c.jobs); });
}
