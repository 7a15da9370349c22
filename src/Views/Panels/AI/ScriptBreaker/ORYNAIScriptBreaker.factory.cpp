#include "Views/Panels/AI/ScriptBreaker/ORYNAIScriptBreaker.h"
#include "Creator/ScriptShotMarkers.h"
#include "Panels/PanelApplyContext.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAIScriptBreaker)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAIScriptBreakerPanel"), [](const PanelContext& c) -> QWidget* {
        return new ORYNAIScriptBreaker([apply = c.apply](const QList<ShotBreakdownItem>& shots) {
            if (!apply)
                return;
            const PanelApplyContext context = apply();
            if (!ScriptShotMarkers::accept(context.store, shots) && context.showStatus)
                context.showStatus(QStringLiteral("Open a timeline to add shot markers."),
                                   WorkspaceActionTone::blocked);
        });
    });
}
