/*
 * Attaches the function that creates the Gain Staging panel to its flag; the panel's callback
 * calls the copied `apply` when gains arrive, so it works on the context of that moment.
 */
#include "Views/Panels/Audio/GainStaging/ORYNGainStagingPanel.h"
#include "Actions/Handlers/HostedPanelCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNGainStagingPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showGainStagingPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        return new ORYNGainStagingPanel(c.store, [apply](const QMap<QString, double>& gains) {
            HostedPanelCallbacks::applyGainStaging(apply(), gains);
        });
    });
}
