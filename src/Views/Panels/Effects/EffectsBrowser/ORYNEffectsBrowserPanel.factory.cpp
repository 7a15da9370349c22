#include "Views/Panels/Effects/EffectsBrowser/ORYNEffectsBrowserPanel.h"

#include "Panels/BrowserProxyHandlers.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNEffectsBrowserPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showEffectsBrowser"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNEffectsBrowserPanel(
            [apply](const QString& id) {
                if (apply)
                    BrowserProxyHandlers::applyBrowserRow(apply(), id);
            },
            c.close);
    });
}
