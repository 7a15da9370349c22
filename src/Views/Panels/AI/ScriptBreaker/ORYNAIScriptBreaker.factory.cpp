/*
 * Attaches the function that builds the script breaker panel and passes its accepted shots to the
 * timeline markers, or shows a status message when they are refused.
 */
#include "Views/Panels/AI/ScriptBreaker/ORYNAIScriptBreaker.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Creator/ScriptShotMarkers.h"

ORYN_PANEL_FACTORY(ORYNAIScriptBreaker)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIScriptBreakerPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAIScriptBreaker([apply = c.apply](const QList<ShotBreakdownItem>& shots) {
            if (!apply)
                return;
            // The context is fetched at each accept, not once when the panel is built.
            const PanelApplyContext context = apply();
            if (!ScriptShotMarkers::accept(context.store, shots) && context.showStatus)
                context.showStatus(QStringLiteral("Open a timeline to add shot markers."),
                                   WorkspaceActionTone::blocked);
        });
    });
}
