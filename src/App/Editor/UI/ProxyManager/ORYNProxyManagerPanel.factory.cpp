/*
 * Registers the factory that builds the proxy manager panel from a window's context. The factory
 * wires the panel's callbacks to the window's proxy work, editor store and status line, then asks
 * the proxy work, where it can, to refresh the panel on changes.
 */
#include "Views/Panels/Media/Proxy/ORYNProxyManagerPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"

// The proxy manager uses the window's proxy work, which outlives the panel:
// generations go on (and land on their assets) after the panel is closed.
ORYN_PANEL_FACTORY(ORYNProxyManagerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showProxyManager"), [](const PanelContext& c) -> QWidget* {
        const PanelProxyWork& proxies = c.proxies;
        // Generation, progress and status are required: without one of them no panel is made. The
        // status callback is called unchecked below, so it must be tested here. `watch` is
        // optional and has its own test.
        if (!proxies.generate || !proxies.progress || !c.status)
            return nullptr;
        EditorStore& store = c.store;
        ORYNProxyManagerPanel::Callbacks callbacks;
        callbacks.onGenerateProxy = proxies.generate;
        callbacks.onUseProxyToggle = [&store, status = c.status](const QString& id, std::optional<bool> mode) {
            // An empty mode means Auto, true forces the proxy and false forces the original.
            // `!mode` tests for the empty case before `*mode` reads the value.
            store.updateAssetUseProxy(id, mode);
            status(!mode       ? QStringLiteral("Proxy mode set to Auto.")
                       : *mode ? QStringLiteral("Proxy mode set to always use the proxy.")
                               : QStringLiteral("Proxy mode set to always use the original."),
                   WorkspaceActionTone::success);
        };
        callbacks.onDismiss = c.close;
        callbacks.progress = proxies.progress;
        auto* panel = new ORYNProxyManagerPanel(store, std::move(callbacks));
        // The callback holds a bare panel pointer, so it must not run once the panel is gone; the
        // panel is passed along as the watcher.
        if (proxies.watch)
            proxies.watch(panel, [panel] { panel->refresh(); });
        return panel;
    });
}
