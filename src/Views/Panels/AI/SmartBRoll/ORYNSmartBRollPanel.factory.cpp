/*
 * Builds the B-roll panel on request for its flag and forwards its two insert callbacks to the
 * handlers, calling apply() anew for each insertion and doing nothing if it is empty.
 */
#include "Views/Panels/AI/SmartBRoll/ORYNSmartBRollPanel.h"
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/AmbientBRollHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNSmartBRollPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showSmartBRollPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context, since the callbacks run after this call has returned.
        const auto apply = c.apply;
        return new ORYNSmartBRollPanel(
            c.store,
            [apply](const BRollSuggestion& suggestion) {
                if (apply)
                    AmbientBRollHandlers::insertBRoll(apply(), suggestion);
            },
            [apply](const QList<BRollSuggestion>& suggestions) {
                // Locals only: the handler closes the panel, which may take this callback with it.
                const QList<BRollSuggestion> list = suggestions;
                if (apply)
                    AmbientBRollHandlers::insertAllBRoll(apply(), list);
            });
    });
}
