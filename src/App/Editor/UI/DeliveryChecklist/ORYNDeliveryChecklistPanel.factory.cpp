#include "Views/Panels/Export/DeliveryChecklist/ORYNDeliveryChecklistPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Export/DeliveryChecklistStore.h"

// The codec is the production's stored delivery format. A quick fix that does
// not act itself opens the tool that makes the change, with that tool's own
// guard; a tool whose panel has not landed stays unavailable.
ORYN_PANEL_FACTORY(ORYNDeliveryChecklistPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showDeliveryChecklistPanel"), [](const PanelContext& c) -> QWidget* {
        auto* panel = new ORYNDeliveryChecklistPanel(c.store, &c.jobs);
        panel->checkStore().setMetadataSource([store = &c.store] { return ProjectInfoStore::storedMetadata(*store); });
        if (!c.openGuarded)
            return panel;
        panel->setToolOpener([open = c.openGuarded](const QString& flag) { (void)open(flag); },
                             [](const QString& flag) { return PanelRegistry::shared().hasFactory(flag); });
        return panel;
    });
}
