#include "Views/Panels/Export/DeliveryChecklist/ORYNDeliveryChecklistPanel.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/PanelGuards.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Export/DeliveryChecklistStore.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

#include <QPointer>

// The codec is the production's stored delivery format. A quick fix that does
// not act itself opens the tool that makes the change, through the window's panel
// flags and with that tool's own guard; a tool whose panel has not landed stays
// unavailable.
ORYN_PANEL_FACTORY(ORYNDeliveryChecklistPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showDeliveryChecklistPanel"), [](const PanelContext& c) -> QWidget* {
        auto* panel = new ORYNDeliveryChecklistPanel(c.store, &c.jobs);
        panel->checkStore().setMetadataSource([store = &c.store] { return ProjectInfoStore::storedMetadata(*store); });
        QPointer<EditorSession> session = qobject_cast<EditorSession*>(c.session);
        if (!session)
            return panel;
        panel->setToolOpener(
            [session](const QString& flag) {
                const PanelDescriptor* tool = PanelRegistry::shared().find(flag);
                if (!session || !tool)
                    return;
                if (!PanelGuards::holds(*session, tool->guard, false)) {
                    session->showStatus(QString::fromUtf8(tool->guardText.data(), qsizetype(tool->guardText.size())),
                                        WorkspaceActionTone::warning);
                    return;
                }
                FloatingPanelFlags::setOpen(*session, flag, true, std::nullopt);
            },
            [](const QString& flag) { return PanelRegistry::shared().hasFactory(flag); });
        return panel;
    });
}
