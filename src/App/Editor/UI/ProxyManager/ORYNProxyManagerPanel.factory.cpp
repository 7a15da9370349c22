#include "Views/Panels/Media/Proxy/ORYNProxyManagerPanel.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/ProxyGenerationHandler.h"
#include "Core/Store/EditorStore.h"
#include "Export/ProxyGenerator.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

// The proxy manager needs the session's proxy work, which outlives the panel:
// generations go on (and land on their assets) after the panel is closed.
ORYN_PANEL_FACTORY(ORYNProxyManagerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProxyManager"), [](const PanelContext& c) -> QWidget* {
        auto* session = qobject_cast<EditorSession*>(c.session);
        if (!session)
            return nullptr;
        auto* handler = session->findChild<ProxyGenerationHandler*>(QString(), Qt::FindDirectChildrenOnly);
        if (!handler)
            handler = new ProxyGenerationHandler(*session, ProxyGenerator::shared(), session);
        EditorStore& store = c.store;
        ORYNProxyManagerPanel::Callbacks callbacks;
        callbacks.onGenerateProxy = [handler](const QString& id) { handler->handleGenerateProxy(id); };
        callbacks.onUseProxyToggle = [&store, session](const QString& id, std::optional<bool> mode) {
            store.updateAssetUseProxy(id, mode);
            session->showStatus(!mode       ? QStringLiteral("Proxy mode set to Auto.")
                                    : *mode ? QStringLiteral("Proxy mode set to always use the proxy.")
                                            : QStringLiteral("Proxy mode set to always use the original."),
                                WorkspaceActionTone::success);
        };
        callbacks.onDismiss = c.close;
        callbacks.progress = [session] { return session->progress().proxyProgress(); };
        auto* panel = new ORYNProxyManagerPanel(store, std::move(callbacks));
        QObject::connect(&session->progress(), &BackgroundProgress::proxyProgressChanged, panel,
                         &ORYNProxyManagerPanel::refresh);
        return panel;
    });
}
