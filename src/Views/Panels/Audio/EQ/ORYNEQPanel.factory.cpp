#include "Views/Panels/Audio/EQ/ORYNEQPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/EQBandsStore.h"
#include "Platform/Foundation/CountText.h"

ORYN_PANEL_FACTORY(ORYNEQPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showEQPanel"), [](const PanelContext& c) -> QWidget* {
        auto* store = new EQBandsStore(c.store, c.apply().selectedClipID);
        const auto apply = c.apply;
        return new ORYNEQPanel(store, [apply, store] {
            const PanelApplyContext context = apply();
            // The panel writes to the clip it opened on; without it nothing was applied.
            if (const auto refusal = PanelApply::refusalForClip(context, store->clipID())) {
                if (context.showStatus)
                    context.showStatus(*refusal, WorkspaceActionTone::blocked);
                return;
            }
            if (context.showStatus)
                context.showStatus(QStringLiteral("EQ applied (") + CountText::of(store->enabledCount(), u"band")
                                       + QStringLiteral(" active)."),
                                   WorkspaceActionTone::success);
            PanelApply::close(context, QStringLiteral("showEQPanel"));
        });
    });
}
