#include "Views/Panels/Export/SocialCutdown/ORYNSocialCutdownPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSocialCutdownPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSocialCutdownPanel"), [](const PanelContext& c) -> QWidget* {
        // Requests go to the window's typed-command router, as if typed in the command bar.
        return new ORYNSocialCutdownPanel(c.store, c.aiCommand, c.scheduler, true);
    });
}
