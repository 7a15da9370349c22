/*
 * Makes the effects browser for the registry, passing a clicked id on to applyBrowserRow() with
 * the context `apply` gives at that moment, and the host's close callback to the close button.
 */
#include "Views/Panels/Effects/EffectsBrowser/ORYNEffectsBrowserPanel.h"

#include "Actions/Handlers/BrowserProxyHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNEffectsBrowserPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showEffectsBrowser"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        const auto open = c.open;
        return new ORYNEffectsBrowserPanel(
            [apply, open](const QString& id) {
                if (apply)
                    BrowserProxyHandlers::applyBrowserRow(apply(), id, open);
            },
            c.close);
    });
}
