/*
 * Attaches the panel's constructor to the flag that its descriptor declares, and routes applied
 * lights and levels to AIVisionCallbacks.
 */
#include "Views/Panels/AI/Relight/ORYNAIRelightPanel.h"
#include "Actions/Handlers/AIVisionCallbacks.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIRelightPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIRelightPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied so the callback does not depend on the context's lifetime; it is called anew at
        // each apply.
        const auto apply = c.apply;
        return new ORYNAIRelightPanel(c.store, [apply](const QList<LightSource>& lights, double fill, double ambient) {
            AIVisionCallbacks::relight(apply(), lights, fill, ambient);
        });
    });
}
