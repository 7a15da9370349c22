#include "Views/Panels/Audio/EQ/ORYNEQPanel.h"
#include "Core/Store/Audio/EQBandsStore.h"
#include "Panels/PanelApply.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNEQPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showEQPanel"), [](const PanelContext& c) -> QWidget* {
        auto* store = new EQBandsStore(c.store, c.apply().selectedClipID);
        const auto apply = c.apply;
        return new ORYNEQPanel(store, [apply, store] {
            const PanelApplyContext context = apply();
            if (context.showStatus)
                context.showStatus(QStringLiteral("EQ applied (%1 bands active).").arg(store->enabledCount()),
                                   WorkspaceActionTone::success);
            PanelApply::close(context, QStringLiteral("showEQPanel"));
        });
    });
}
