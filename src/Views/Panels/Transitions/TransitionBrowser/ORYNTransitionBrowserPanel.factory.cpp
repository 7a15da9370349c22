/*
 * Attaches the function that creates the panel and passes an applied transition on to the host's
 * handler, then closes the panel if a close callback was given.
 */
#include "Views/Panels/Transitions/TransitionBrowser/ORYNTransitionBrowserPanel.h"
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNTransitionBrowserPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showTransitionBrowserPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied, because the panel's callback runs after the context reference is gone.
        const auto apply = c.apply;
        const auto close = c.close;
        return new ORYNTransitionBrowserPanel([apply, close](const QString& id, double seconds) {
            HostedPanelCallbacks::handleApplyTransition(apply(), id, seconds);
            if (close)
                close();
        });
    });
}
